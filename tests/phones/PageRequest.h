#pragma once

#include <string>

// One plain HTTP request to the game's web server on this machine, the target sent exactly
// as given (no encoding or cleaning on the way), as a curious browser might send it.
class PageRequest
{
public:
    PageRequest(int port, const std::string& method, const std::string& target);

    int status = 0; // 0: no answer
    std::string body;
};
