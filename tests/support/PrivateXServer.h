#pragma once

#include "support/ScopedEnvironment.h"

#include <memory>
#include <string>
#include <sys/types.h>

// Whether DISPLAY names the server while it lives. Tests that run several servers at once
// hand each one's name to its own clients instead.
enum class DisplayVariable
{
    Set,
    Unchanged
};

// An Xvfb of the test's own, started with -noreset (otherwise the X server drops
// virtual mice whenever its last client leaves) on a display number it picks itself.
class PrivateXServer
{
public:
    explicit PrivateXServer(DisplayVariable variable = DisplayVariable::Set);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Running() const { return server > 0; }
    pid_t Process() const { return server; }
    const std::string& Display() const { return display; }

private:
    pid_t server = -1;
    std::string display;
    std::unique_ptr<ScopedEnvironment> environment;
};
