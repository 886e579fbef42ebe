/*
 * Plays a phone's user for the tests by running chromedriver as a child process and sending it
 * JSON commands over HTTP. The constructor starts the driver, waits until it reports ready and
 * opens a session, whose id is then part of the path of later commands. These pass from
 * SessionCommand through Command to Exchange, which writes the request on a fresh loopback socket
 * and takes the answer apart. A refused command comes back as an empty optional, with the reason
 * kept in problem. The destructor closes the session first, while the driver is still there to do
 * it, and then stops the driver.
 */
#include "support/WebDriver.h"

#include "support/EndsWithTest.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace
{
// The key under which WebDriver names an element in its answers.
constexpr const char* ElementKey = "element-6066-11e4-a52e-4f735466cecf";
// Starting the browser can take a while on a busy machine.
constexpr auto AnswerTimeout = 60s;

// A port of loopback that nobody listens on just now.
int FreePort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // The port in the address is still 0, which lets the system choose a free one; getsockname
    // then tells which. Closing the probe gives the port up again for chromedriver to bind. A
    // result of 0 means that a step failed.
    if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    {
        port = ntohs(address.sin_port);
    }
    if (probe >= 0)
    {
        close(probe);
    }
    return port;
}

struct HttpAnswer
{
    int status = 0; // 0: no answer at all
    std::string body;
};

// Joins the chunks of a body, each a line with its size in hexadecimal, the data and a line end.
// For "5\r\nhello\r\n0\r\n\r\n" the first line ends at 1, the five bytes at 3 are taken and
// reading goes on at 1 + 2 + 5 + 2 = 10, where the size 0 ends it.
std::string Unchunked(const std::string& body)
{
    std::string whole;
    std::size_t at = 0;
    for (;;)
    {
        const std::size_t lineEnd = body.find("\r\n", at);
        if (lineEnd == std::string::npos)
        {
            return whole;
        }
        const std::size_t size = std::stoul(body.substr(at, lineEnd - at), nullptr, 16);
        if (size == 0)
        {
            return whole;
        }
        whole += body.substr(lineEnd + 2, size);
        at = lineEnd + 2 + size + 2;
    }
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
    {
        // The cast to unsigned char matters: tolower is undefined for the negative values a plain
        // char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Whether `received` holds a whole answer: its head, and as much body as its length says or,
// when it is sent in chunks, the last chunk.
bool Complete(const std::string& received)
{
    const std::size_t headEnd = received.find("\r\n\r\n");
    if (headEnd == std::string::npos)
    {
        return false;
    }
    // Header names may come in any case, so the searches below work on a lower-case copy.
    const std::string head = LowerCase(received.substr(0, headEnd));
    // The 4 is the blank line "\r\n\r\n" between head and body, which Content-Length doesn't
    // count.
    const std::size_t bodyLength = received.size() - headEnd - 4;
    if (head.find("transfer-encoding: chunked") != std::string::npos)
    {
        return received.size() >= 5 && received.compare(received.size() - 5, 5, "0\r\n\r\n") == 0;
    }
    const std::size_t length = head.find("content-length:");
    return length == std::string::npos ||
           bodyLength >= std::stoul(head.substr(length + std::string("content-length:").size()));
}

// One HTTP/1.1 request on a connection of its own, read to its end.
HttpAnswer Exchange(int port, const std::string& method, const std::string& path,
                    const std::string& body)
{
    HttpAnswer answer;
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    if (connection < 0)
    {
        return answer;
    }
    const timeval timeout{std::chrono::seconds(AnswerTimeout).count(), 0};
    // Without a limit, a driver that hangs would hang the test too. When the time runs out recv
    // returns -1, which ends the reading loop below.
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    std::ostringstream request;
    request << method << ' ' << path << " HTTP/1.1\r\nHost: 127.0.0.1:" << port
            << "\r\nConnection: close\r\nContent-Type: application/json; charset=utf-8\r\n"
            << "Content-Length: " << body.size() << "\r\n\r\n"
            << body;
    const std::string sent = request.str();
    std::string received;
    // MSG_NOSIGNAL turns writing to a closed connection into an ordinary error; otherwise SIGPIPE
    // would end the test program. If connecting or sending fails, received stays empty and the
    // caller gets status 0.
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(connection, sent.data(), sent.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(sent.size()))
    {
        // chromedriver keeps the connection open whatever the request asks: the answer ends
        // where its length says.
        char buffer[65536];
        ssize_t got = 0;
        while (!Complete(received) && (got = recv(connection, buffer, sizeof buffer, 0)) > 0)
        {
            received.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(connection);
    const std::size_t headEnd = received.find("\r\n\r\n");
    if (received.rfind("HTTP/1.", 0) != 0 || headEnd == std::string::npos)
    {
        return answer;
    }
    // In "HTTP/1.1 200 OK" the first space is at 8, so atoi starts at 9 and stops after 200.
    answer.status = std::atoi(received.c_str() + received.find(' ') + 1);
    const std::string head = LowerCase(received.substr(0, headEnd));
    answer.body = received.substr(headEnd + 4);
    if (head.find("transfer-encoding: chunked") != std::string::npos)
    {
        answer.body = Unchunked(answer.body);
    }
    return answer;
}

// Collects six bits per character and hands out a byte as soon as eight are held. For "TW" the
// values 19 and 22 make 19 * 64 + 22 = 1238 with 12 bits held; shifting right by 4 gives 77, the
// letter M, and 4 bits wait for the next character. Older bits running off the top of the unsigned
// value do no harm, as the mask takes only the eight wanted.
std::string Base64Decoded(const std::string& text)
{
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned bits = 0;
    int held = 0;
    for (const char c : text)
    {
        const std::size_t value = alphabet.find(c);
        if (value == std::string::npos)
        {
            continue; // padding and line ends
        }
        bits = (bits << 6) | static_cast<unsigned>(value);
        held += 6;
        if (held >= 8)
        {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xFFu);
        }
    }
    return bytes;
}

// Coordinates count from the top left of the visible page, and the duration in milliseconds is the
// time the finger takes to get there.
std::string PointerMove(WebDriver::Point point, long long duration)
{
    return "{\"type\":\"pointerMove\",\"origin\":\"viewport\",\"duration\":" +
           std::to_string(duration) + ",\"x\":" + std::to_string(point.x) +
           ",\"y\":" + std::to_string(point.y) + "}";
}

// The Actions API's list for one finger.
std::string FingerActions(const WebDriver::Stroke& stroke, std::size_t finger)
{
    std::string actions;
    const auto add = [&actions](const std::string& action)
    { actions += (actions.empty() ? "" : ",") + action; };
    // The finger is placed at its first point in no time, before it goes down. The stroke needs at
    // least one point, which Touch checks before calling.
    add(PointerMove(stroke.points.front(), 0));
    add("{\"type\":\"pointerDown\",\"button\":0}");
    if (stroke.points.size() == 1)
    {
        add("{\"type\":\"pause\",\"duration\":" + std::to_string(stroke.duration.count()) + "}");
    }
    // Three points and 300 ms make two parts of 150 ms each. The division drops fractions: 100 ms
    // over three parts gives 33 each, 99 in all.
    const auto parts = static_cast<long long>(std::max<std::size_t>(stroke.points.size() - 1, 1));
    for (std::size_t i = 1; i < stroke.points.size(); ++i)
    {
        add(PointerMove(stroke.points[i], stroke.duration.count() / parts));
    }
    add("{\"type\":\"pointerUp\",\"button\":0}");
    return "{\"type\":\"pointer\",\"id\":\"finger" + std::to_string(finger) +
           "\",\"parameters\":{\"pointerType\":\"touch\"},\"actions\":[" + actions + "]}";
}
} // namespace

bool WebDriver::Installed()
{
    return access(Browser, X_OK) == 0 && access(Driver, X_OK) == 0;
}

WebDriver::WebDriver(int width, int height)
{
    // Returning early leaves session empty, so Ready is false; the destructor still runs later and
    // stops a driver that started but never became ready.
    if (!StartDriver())
    {
        return;
    }
    const std::string size = std::to_string(width) + "," + std::to_string(height);
    const std::string capabilities =
        std::string("{\"capabilities\":{\"alwaysMatch\":{\"browserName\":\"chrome\",") +
        "\"goog:chromeOptions\":{\"binary\":" + JsonValue::Quote(Browser) +
        ",\"args\":[\"--headless=new\",\"--no-sandbox\",\"--disable-gpu\"," +
        "\"--window-size=" + size + "\",\"--no-first-run\",\"--no-default-browser-check\"]," +
        // A desktop window is wider than a phone; emulation gives the page the phone's
        // width and a touch screen.
        "\"mobileEmulation\":{\"deviceMetrics\":{\"width\":" + std::to_string(width) +
        ",\"height\":" + std::to_string(height) + ",\"pixelRatio\":1,\"touch\":true}}}}}}";
    const std::optional<JsonValue> opened = Command("POST", "/session", capabilities);
    if (opened)
    {
        session = (*opened)["sessionId"].Text();
    }
}

WebDriver::~WebDriver()
{
    if (!session.empty())
    {
        SessionCommand("DELETE", "");
    }
    StopDriver();
}

bool WebDriver::StartDriver()
{
    port = FreePort();
    if (port == 0)
    {
        problem = "no free port for chromedriver";
        return false;
    }
    // Taken before the fork, because getpid in the child would give the child's own id.
    const pid_t test = getpid();
    driver = fork();
    if (driver == 0)
    {
        // A process group of its own, so the browsers it starts end with it; and it ends
        // when the test dies without running this object's destructor.
        setpgid(0, 0);
        EndWithTest(test, SIGTERM);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string portArgument = "--port=" + std::to_string(port);
        execl(Driver, Driver, portArgument.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and buffered output the
        // child copied from the test, and the parent's waitpid below notices the end.
        _exit(127);
    }
    if (driver < 0)
    {
        problem = "chromedriver could not be started";
        return false;
    }
    // Set here as well as in the child, since either may run first after the fork and StopDriver
    // signals the whole group.
    setpgid(driver, driver);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline)
    {
        // Until the driver listens, the connection is refused and the status comes back as 0; the
        // loop then tries again after 50 ms.
        const HttpAnswer status = Exchange(port, "GET", "/status", "");
        const std::optional<JsonValue> answer = JsonValue::Parse(status.body);
        if (answer && (*answer)["value"]["ready"].Boolean())
        {
            return true;
        }
        if (waitpid(driver, nullptr, WNOHANG) == driver)
        {
            // waitpid has already collected the process, so its id may be reused; -1 keeps
            // StopDriver from signalling it.
            driver = -1;
            problem = "chromedriver ended at start";
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    problem = "chromedriver did not answer on port " + std::to_string(port);
    return false;
}

// Asks the driver's whole process group to end, gives the driver 50 looks 100 ms apart, about five
// seconds, and then kills the group. Calling it again does nothing, as driver is -1 by then.
void WebDriver::StopDriver()
{
    // Needed for more than speed: kill(-driver) with -1 would address process 1, and with 0 the
    // test's own group.
    if (driver <= 0)
    {
        return;
    }
    kill(-driver, SIGTERM);
    for (int look = 0; look < 50; ++look)
    {
        if (waitpid(driver, nullptr, WNOHANG) == driver)
        {
            driver = -1;
            return;
        }
        std::this_thread::sleep_for(100ms);
    }
    kill(-driver, SIGKILL);
    // SIGKILL can't be ignored, so this waits without a limit and leaves no zombie behind.
    waitpid(driver, nullptr, 0);
    driver = -1;
}

// WebDriver wraps its results in "value", and on an error that holds a "message", which goes into
// problem. An answer that isn't JSON is quoted there up to 200 characters. A success leaves the
// older problem text as it was.
std::optional<JsonValue> WebDriver::Command(const std::string& method, const std::string& path,
                                            const std::string& body)
{
    const HttpAnswer answer = Exchange(port, method, path, body);
    const std::optional<JsonValue> reply = JsonValue::Parse(answer.body);
    if (answer.status != 200 || !reply)
    {
        problem = method + " " + path + ": " +
                  (answer.status == 0 ? std::string("no answer")
                                      : std::to_string(answer.status) + " " +
                                            (reply ? (*reply)["value"]["message"].Text()
                                                   : answer.body.substr(0, 200)));
        return std::nullopt;
    }
    // A command without a result answers null, which still fills the optional; callers can
    // therefore use has_value as their sign of success.
    return (*reply)["value"];
}

std::optional<JsonValue> WebDriver::SessionCommand(const std::string& method,
                                                   const std::string& path, const std::string& body)
{
    if (session.empty())
    {
        // Leaves problem alone, so it goes on telling why the session never opened.
        return std::nullopt;
    }
    return Command(method, "/session/" + session + path, body);
}

bool WebDriver::Navigate(const std::string& address)
{
    return SessionCommand("POST", "/url", "{\"url\":" + JsonValue::Quote(address) + "}")
        .has_value();
}

std::string WebDriver::Find(const std::string& selector)
{
    const std::optional<JsonValue> found =
        SessionCommand("POST", "/element",
                       "{\"using\":\"css selector\",\"value\":" + JsonValue::Quote(selector) + "}");
    // The answer is an object with the element's id under ElementKey. That id is what Click, Type
    // and the other element methods put into their paths.
    return found ? (*found)[ElementKey].Text() : "";
}

bool WebDriver::Click(const std::string& element)
{
    return SessionCommand("POST", "/element/" + element + "/click", "{}").has_value();
}

bool WebDriver::Clear(const std::string& element)
{
    return SessionCommand("POST", "/element/" + element + "/clear", "{}").has_value();
}

bool WebDriver::Type(const std::string& element, const std::string& text)
{
    return SessionCommand("POST", "/element/" + element + "/value",
                          "{\"text\":" + JsonValue::Quote(text) + "}")
        .has_value();
}

std::string WebDriver::Text(const std::string& element)
{
    const std::optional<JsonValue> text = SessionCommand("GET", "/element/" + element + "/text");
    return text ? text->Text() : "";
}

WebDriver::Rect WebDriver::Bounds(const std::string& element)
{
    const std::optional<JsonValue> rect = SessionCommand("GET", "/element/" + element + "/rect");
    if (!rect)
    {
        return {};
    }
    // The driver may answer with fractions of a pixel; the cast cuts them off, so 10.7 becomes 10.
    const auto whole = [&rect](const char* key) { return static_cast<int>((*rect)[key].Number()); };
    return {whole("x"), whole("y"), whole("width"), whole("height")};
}

// The script is quoted here, but the arguments are pasted in as they are and must already be a
// JSON array.
JsonValue WebDriver::Run(const std::string& script, const std::string& arguments)
{
    const std::optional<JsonValue> result =
        SessionCommand("POST", "/execute/sync",
                       "{\"script\":" + JsonValue::Quote(script) + ",\"args\":" + arguments + "}");
    return result ? *result : JsonValue();
}

bool WebDriver::RunBeforeEveryPage(const std::string& script)
{
    // Through chromium's own DevTools command, which chromedriver passes on.
    return SessionCommand("POST", "/goog/cdp/execute",
                          "{\"cmd\":\"Page.addScriptToEvaluateOnNewDocument\",\"params\":{"
                          "\"source\":" +
                              JsonValue::Quote(script) + "}}")
        .has_value();
}

// Actions at the same place in the fingers' lists start together, and the next ones wait for the
// slowest of them. Strokes with different numbers of points or durations therefore influence each
// other's timing.
bool WebDriver::Touch(const std::vector<Stroke>& strokes)
{
    std::string fingers;
    for (std::size_t finger = 0; finger < strokes.size(); ++finger)
    {
        // Checked before anything is sent, as FingerActions reads the first point.
        if (strokes[finger].points.empty())
        {
            problem = "a stroke without a point";
            return false;
        }
        fingers += (finger == 0 ? "" : ",") + FingerActions(strokes[finger], finger);
    }
    const bool done =
        SessionCommand("POST", "/actions", "{\"actions\":[" + fingers + "]}").has_value();
    // Every finger is up again whatever happened, for the next gesture.
    SessionCommand("DELETE", "/actions");
    return done;
}

bool WebDriver::Screenshot(const std::filesystem::path& file)
{
    const std::optional<JsonValue> picture = SessionCommand("GET", "/screenshot");
    if (!picture || picture->Text().empty())
    {
        return false;
    }
    // The temporary stream is closed at the end of this statement, so file_size sees everything
    // that was written.
    std::ofstream(file, std::ios::binary) << Base64Decoded(picture->Text());
    return std::filesystem::file_size(file) > 0;
}
