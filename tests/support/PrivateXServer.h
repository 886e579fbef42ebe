#pragma once

#include "support/ScopedEnvironment.h"

#include <memory>
#include <string>
#include <sys/types.h>

// An Xvfb of the test's own, started with -noreset (otherwise the X server drops
// virtual mice whenever its last client leaves) on a display number it picks itself.
// DISPLAY names it for as long as the object lives.
class PrivateXServer
{
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Running() const { return server > 0; }
    const std::string& Display() const { return display; }

private:
    pid_t server = -1;
    std::string display;
    std::unique_ptr<ScopedEnvironment> environment;
};
