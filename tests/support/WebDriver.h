#pragma once

#include "support/JsonValue.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

// Debian's headless chromium driven through chromedriver's WebDriver interface (plain HTTP
// with JSON on a port of loopback), for tests that play the phones' page as a phone would:
// a small touch screen, fingers that tap, drag and swipe. The driver and the browser it
// starts are this object's own processes, ended with it.
class WebDriver
{
public:
    struct Point
    {
        int x = 0;
        int y = 0;
    };
    struct Rect
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        Point Middle() const { return {x + width / 2, y + height / 2}; }
    };
    // One finger's way over the screen: down at the first point, through the others in
    // equal parts of `duration`, up at the last (a single point is a press held that long).
    struct Stroke
    {
        std::vector<Point> points;
        std::chrono::milliseconds duration{0};
    };

    static constexpr const char* Browser = "/usr/bin/chromium";
    static constexpr const char* Driver = "/usr/bin/chromedriver";
    // Whether the browser and its driver are installed.
    static bool Installed();

    // Starts chromedriver on a free port of loopback and opens a browser window of this size
    // in CSS pixels, as a phone held upright shows.
    explicit WebDriver(int width = 390, int height = 844);
    ~WebDriver();
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    // Whether the browser runs; Problem says why not, or what the last command met.
    bool Ready() const { return !session.empty(); }
    const std::string& Problem() const { return problem; }

    bool Navigate(const std::string& address);
    // The first element that matches the CSS selector; empty when there is none.
    std::string Find(const std::string& selector);
    bool Click(const std::string& element);
    bool Clear(const std::string& element);
    bool Type(const std::string& element, const std::string& text);
    // The element's text as shown (hidden elements show none).
    std::string Text(const std::string& element);
    Rect Bounds(const std::string& element);
    // Runs `script` as a function body in the page, with `arguments` (a JSON array) as its
    // arguments; what it returns.
    JsonValue Run(const std::string& script, const std::string& arguments = "[]");
    // Runs `script` in every page this browser opens from now on, before the page's own.
    bool RunBeforeEveryPage(const std::string& script);
    // Touches the screen with one finger per stroke, all at once.
    bool Touch(const std::vector<Stroke>& strokes);
    // What the browser shows, as a PNG file.
    bool Screenshot(const std::filesystem::path& file);

private:
    // Sends one command; the answer's "value", or none (with Problem set) on a failure.
    std::optional<JsonValue> Command(const std::string& method, const std::string& path,
                                     const std::string& body = "");
    std::optional<JsonValue> SessionCommand(const std::string& method, const std::string& path,
                                            const std::string& body = "");
    bool StartDriver();
    void StopDriver();

    int port = 0;
    pid_t driver = -1;
    std::string session;
    std::string problem;
};
