#include "phones/PageRequest.h"

#include <civetweb.h>

namespace
{
void StartCivetweb()
{
    static const unsigned features = mg_init_library(MG_FEATURES_DEFAULT);
    static_cast<void>(features);
}
} // namespace

PageRequest::PageRequest(int port, const std::string& method, const std::string& target)
{
    StartCivetweb();
    const std::string request =
        method + " " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";
    char error[256] = {};
    mg_connection* connection =
        mg_download("127.0.0.1", port, 0, error, sizeof error, "%s", request.c_str());
    if (!connection)
    {
        return;
    }
    status = mg_get_response_info(connection)->status_code;
    char chunk[4096];
    for (int read = mg_read(connection, chunk, sizeof chunk); read > 0;
         read = mg_read(connection, chunk, sizeof chunk))
    {
        body.append(chunk, static_cast<std::size_t>(read));
    }
    mg_close_connection(connection);
}
