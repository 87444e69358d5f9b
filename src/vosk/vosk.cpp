#include "vosk/vosk.hpp"
