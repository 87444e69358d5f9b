#pragma once

#include <stdexcept>

namespace kavro {

// Something that the work cannot go on without. Its text is one line that says what is wrong.
// Thrown inside a run, it fails the run and leaves the database as it was.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A server's connection lost in the middle of the work, or that stopped answering. Its text says what the loss did.
class ConnectionLost : public Failure {
public:
    using Failure::Failure;
};

// A commit that failed in a way that leaves unknown whether the database stored it.
class UntoldCommit : public Failure {
public:
    using Failure::Failure;
};

}  // namespace kavro
