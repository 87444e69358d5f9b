// What the engine asks of the program that runs it: dialogs, a place to show progress, and the clock.
#pragma once

#include <string_view>

#include "runtime/day.hpp"
#include "runtime/text.hpp"

namespace kavro {

// How far a run has come. Times are hundredths of a second.
struct Progress {
    Text<255> nmbemp;      // the employee being liquidated, or the stage of the run
    Text<255> dsccpt;      // the concept being liquidated, or the closing text
    int regemp = 0;        // employees done, per mille
    int regcpt = 0;        // concepts of the employee done, per mille
    int valores = 0;       // employees counted so far
    int horas = 0;         // employees to process
    int variable = 0;      // employees liquidated
    int hraini = 0;        // time of day at the start
    int hrafnl = 0;        // time of day now
    int hrattl = 0;        // time elapsed
    int numero = 0;        // estimated time of the whole run
    bool waiting = false;  // shown while a statement waits for another program's lock
};

// This base is a host with nobody at it: it shows nothing and answers No. In a text, a vertical bar starts a new line.
class Host {
public:
    virtual ~Host() = default;

    // A question with the buttons OK and No; true for OK.
    virtual bool ask(std::string_view /*caption*/, std::string_view /*text*/) { return false; }
    // The same, with the name that tells a program which question it is. It is asked as the other unless a host
    // tells the questions apart.
    virtual bool ask_named(std::string_view /*question*/, std::string_view caption, std::string_view text) {
        return ask(caption, text);
    }
    // A message box that only informs.
    virtual void notify(std::string_view /*caption*/, std::string_view /*text*/) {}
    // A stop box: why the run is about to fail.
    virtual void stop(std::string_view /*text*/) {}
    // Called for every concept of every employee, so a host draws only now and then.
    virtual void display(const Progress& /*progress*/) {}

    virtual Day today() const;
    virtual int time_of_day() const;  // hundredths of a second since midnight
};

}  // namespace kavro
