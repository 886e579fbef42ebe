// Eight phones on this machine's loopback, each sending 60 state messages a second for ten
// seconds as a dragging thumb does (a few counts per message, now and then a flick of 60 in
// a message of its own, the charge button held at times), into a room and an input manager
// read in the game's 10 ms steps. It measures the main thread's time per step in the input
// manager (wall and its own CPU time), and each message's way from the page's send: to the
// moment its events were queued in the lobby for the next step (the events' stamps), and to
// the start of the step that applied it to the controller's record, which includes the wait
// for that step. At the end every message must have reached its record.
#include "Percentiles.h"
#include "input/InputManager.h"
#include "phones/PhoneRoom.h"
#include "support/FakeMouseKit.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int Phones = 8;
constexpr int MessagesPerSecond = 60;
constexpr int Seconds = 10;
constexpr int Messages = MessagesPerSecond * Seconds;
constexpr auto StepLength = std::chrono::milliseconds(10);
constexpr auto MessageGap = std::chrono::microseconds(1000000 / MessagesPerSecond);
constexpr int FlickCounts = 60;
constexpr int FlickEvery = 2 * MessagesPerSecond; // messages

using Clock = std::chrono::steady_clock;

double ThreadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

EventTime OnTimeline(Clock::time_point moment)
{
    return std::chrono::duration_cast<EventTime>(moment.time_since_epoch());
}

double Milliseconds(EventTime span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// What one message said and when the page sent it.
struct Sent
{
    int x = 0; // the total after it: every message moves right, so it names the message
    EventTime at{};
};

// A thumb on one phone's page: the motion of message `k` (from 1), the buttons it holds.
int CountsOf(int k)
{
    return k % FlickEvery == 0 ? FlickCounts : 4 + k % 9;
}
int RiseOf(int k)
{
    return static_cast<int>(std::lround(8.0 * std::sin(k * 0.1)));
}
unsigned ButtonsOf(int k)
{
    return (k / MessagesPerSecond) % 3 == 2 ? 2u : 0u; // the charge held one second in three
}

// A phone's browser, as far as timing goes: a TCP connection with TCP_NODELAY that writes
// each masked frame whole. (civetweb's own client writes a frame's head and its payload
// apart, without TCP_NODELAY, so its first messages wait for the game's delayed
// acknowledgements, some 40 ms: a browser never does.)
class BrowserSocket
{
public:
    explicit BrowserSocket(int port) : socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        {
            return;
        }
        const int on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const std::string host = "127.0.0.1:" + std::to_string(port);
        Write("GET /play HTTP/1.1\r\nHost: " + host +
              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
              "Origin: http://" +
              host + "\r\n\r\n");
        std::string head;
        while (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0)
        {
            char byte = 0;
            if (!Read(&byte, 1))
            {
                return;
            }
            head += byte;
        }
        open = head.rfind("HTTP/1.1 101", 0) == 0;
    }
    ~BrowserSocket() { close(socket); }
    BrowserSocket(const BrowserSocket&) = delete;
    BrowserSocket& operator=(const BrowserSocket&) = delete;

    bool Open() const { return open; }
    // One text frame, masked as a client's must be (messages are shorter than 126 bytes).
    void Say(const std::string& text)
    {
        static constexpr unsigned char Mask[4] = {0x37, 0xfa, 0x21, 0x3d};
        std::string frame = {static_cast<char>(0x81), static_cast<char>(0x80 | text.size())};
        frame.append(reinterpret_cast<const char*>(Mask), sizeof Mask);
        for (std::size_t at = 0; at < text.size(); ++at)
        {
            frame += static_cast<char>(text[at] ^ static_cast<char>(Mask[at % 4]));
        }
        Write(frame);
    }
    // The game's next text frame (short and unmasked, as the game's are).
    std::string Next()
    {
        unsigned char head[2] = {};
        if (!Read(reinterpret_cast<char*>(head), sizeof head) || (head[1] & 0x7f) >= 126)
        {
            return {};
        }
        std::string text(head[1] & 0x7fu, '\0');
        return Read(text.data(), text.size()) ? text : std::string();
    }

private:
    void Write(const std::string& bytes)
    {
        for (std::size_t done = 0; done < bytes.size();)
        {
            const ssize_t wrote =
                send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (wrote <= 0)
            {
                return;
            }
            done += static_cast<std::size_t>(wrote);
        }
    }
    bool Read(char* into, std::size_t length)
    {
        for (std::size_t done = 0; done < length;)
        {
            const ssize_t got = recv(socket, into + done, length - done, 0);
            if (got <= 0)
            {
                return false;
            }
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

    int socket;
    bool open = false;
};

// One phone's page: joins as "P<number>", waits for the start, then sends its states.
class PagePlayer
{
public:
    PagePlayer(int port, const std::string& code, int number) : browser(port)
    {
        sent.reserve(Messages);
        if (browser.Open())
        {
            browser.Say("join " + code + " P" + std::to_string(number));
            joined = browser.Next().rfind("welcome ", 0) == 0;
        }
    }

    bool Joined() const { return joined; }

    void Play(Clock::time_point start)
    {
        thread = std::thread(
            [this, start]
            {
                int x = 0;
                int y = 0;
                for (int k = 1; k <= Messages; ++k)
                {
                    std::this_thread::sleep_until(start + k * MessageGap);
                    x += CountsOf(k);
                    y += RiseOf(k);
                    const std::string message = "s " + std::to_string(k) + " " + std::to_string(x) +
                                                " " + std::to_string(y) + " " +
                                                std::to_string(ButtonsOf(k));
                    const EventTime at = OnTimeline(Clock::now());
                    browser.Say(message);
                    sent.push_back({x, at});
                }
            });
    }
    void Wait() { thread.join(); }
    // Read only after Wait.
    const std::vector<Sent>& History() const { return sent; }

private:
    BrowserSocket browser;
    bool joined = false;
    std::vector<Sent> sent;
    std::thread thread;
};

// The phones' source as the input manager reads it, keeping the stamp of every motion to the
// right: the moment the lobby queued it.
class WatchedPhones : public MouseBackend
{
public:
    struct Seen
    {
        int device = 0;
        int value = 0;
        EventTime at{};
    };

    explicit WatchedPhones(std::unique_ptr<MouseBackend> source) : phones(std::move(source))
    {
        seen.reserve(Phones * Messages);
    }
    int Init() override { return phones->Init(); }
    std::string DeviceName(int device) const override { return phones->DeviceName(device); }
    bool Poll(MouseEvent& event) override
    {
        const bool any = phones->Poll(event);
        if (any && event.kind == MouseEventKind::RelativeMotion && event.item == 0)
        {
            seen.push_back({event.device, event.value, event.time.value_or(EventTime{})});
        }
        return any;
    }
    void Quit() override { phones->Quit(); }
    std::string Diagnosis() const override { return {}; }

    std::vector<Seen> seen;

private:
    std::unique_ptr<MouseBackend> phones;
};

// The moment each message's events were queued, from the motion's stamps, by message.
std::vector<double> QueuedLatencies(const std::vector<WatchedPhones::Seen>& seen,
                                    const std::vector<const std::vector<Sent>*>& byDevice)
{
    std::vector<double> latencies;
    std::vector<int> totals(byDevice.size(), 0);
    for (const WatchedPhones::Seen& motion : seen)
    {
        const auto device = static_cast<std::size_t>(motion.device);
        if (device >= byDevice.size() || !byDevice[device])
        {
            continue;
        }
        totals[device] += motion.value;
        const std::vector<Sent>& sent = *byDevice[device];
        const auto message = std::lower_bound(sent.begin(), sent.end(), totals[device],
                                              [](const Sent& one, int x) { return one.x < x; });
        if (message != sent.end() && message->x == totals[device])
        {
            latencies.push_back(Milliseconds(motion.at - message->at));
        }
    }
    return latencies;
}

void EightPhonesAt60Hz(benchmark::State& state)
{
    for (auto _ : state)
    {
        const TempFolder folder;
        folder.Write("Phone/index.html", "<!doctype html>");
        PhoneRoom room(PhoneRoom::Settings{false, 0, "127.0.0.1"},
                       (folder.path / "Phone").string());
        auto watched = std::make_unique<WatchedPhones>(room.MakeBackend());
        WatchedPhones& phonesSeen = *watched;
        InputManager input(std::make_unique<FakeMouseKit>(std::vector<std::string>{"Mouse"}));
        input.AddSource(std::move(watched));
        input.Init();
        if (!room.Open())
        {
            state.SkipWithError(room.Problem().c_str());
            return;
        }
        const std::string address = room.Address();
        const int port = std::stoi(address.substr(address.rfind(':') + 1));
        std::vector<std::unique_ptr<PagePlayer>> pages;
        for (int number = 0; number < Phones; ++number)
        {
            pages.push_back(std::make_unique<PagePlayer>(port, room.JoinCode(), number));
            if (!pages.back()->Joined())
            {
                state.SkipWithError("a phone was not welcomed");
                return;
            }
        }
        input.Update();
        // The records of the phones, by phone and by the lobby's device number.
        std::vector<MouseState*> records(Phones, nullptr);
        for (int number = 1; number < input.GetMouseCount(); ++number)
        {
            const std::string& name = input.GetMouse(number)->name; // "Phone (P<n>)"
            records[static_cast<std::size_t>(std::stoi(name.substr(8)))] = input.GetMouse(number);
        }
        if (std::count(records.begin(), records.end(), nullptr) != 0)
        {
            state.SkipWithError("a phone did not arrive");
            return;
        }

        const Clock::time_point start = Clock::now() + std::chrono::milliseconds(50);
        // The pages' messages fall at every phase of the steps, as phones' do.
        for (std::size_t number = 0; number < pages.size(); ++number)
        {
            pages[number]->Play(start + number * MessageGap / Phones);
        }
        std::vector<double> wall;
        std::vector<double> cpu;
        std::vector<EventTime> stepStarts;
        std::vector<std::vector<int>> xAfterStep(Phones);
        const Clock::time_point end = start + std::chrono::seconds(Seconds) + StepLength * 10;
        for (Clock::time_point step = start; step < end;)
        {
            step += StepLength;
            std::this_thread::sleep_until(step);
            const double cpuStart = ThreadCpuMicroseconds();
            const Clock::time_point began = Clock::now();
            input.BeginStep(OnTimeline(began), 0, 1);
            input.Update();
            wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - began).count());
            cpu.push_back(ThreadCpuMicroseconds() - cpuStart);
            stepStarts.push_back(OnTimeline(began));
            for (std::size_t phone = 0; phone < records.size(); ++phone)
            {
                xAfterStep[phone].push_back(records[phone]->x);
            }
        }
        for (auto& page : pages)
        {
            page->Wait();
        }

        std::vector<double> toStep;
        std::vector<const std::vector<Sent>*> byDevice;
        for (std::size_t phone = 0; phone < pages.size(); ++phone)
        {
            const std::vector<Sent>& sent = pages[phone]->History();
            if (records[phone]->x != sent.back().x)
            {
                state.SkipWithError("messages were lost");
                return;
            }
            for (const Sent& message : sent)
            {
                const std::vector<int>& xs = xAfterStep[phone];
                const auto applied = std::lower_bound(xs.begin(), xs.end(), message.x);
                const auto stepIndex = static_cast<std::size_t>(applied - xs.begin());
                toStep.push_back(Milliseconds(stepStarts[stepIndex] - message.at));
            }
            for (int device = 0; device < Phones; ++device)
            {
                if (phonesSeen.DeviceName(device) == "Phone (P" + std::to_string(phone) + ")")
                {
                    byDevice.resize(
                        std::max(byDevice.size(), static_cast<std::size_t>(device) + 1));
                    byDevice[static_cast<std::size_t>(device)] = &sent;
                }
            }
        }
        const std::vector<double> toQueue = QueuedLatencies(phonesSeen.seen, byDevice);
        pages.clear();
        room.Close();
        if (toQueue.empty())
        {
            state.SkipWithError("no motion was seen queued");
            return;
        }

        state.counters["main_wall_us_mean"] = Mean(wall);
        state.counters["main_wall_us_p99"] = Percentile(wall, 0.99);
        state.counters["main_wall_us_max"] = *std::max_element(wall.begin(), wall.end());
        state.counters["main_cpu_us_mean"] = Mean(cpu);
        state.counters["main_cpu_us_p99"] = Percentile(cpu, 0.99);
        state.counters["main_cpu_us_max"] = *std::max_element(cpu.begin(), cpu.end());
        state.counters["queued_ms_p50"] = Percentile(toQueue, 0.5);
        state.counters["queued_ms_p99"] = Percentile(toQueue, 0.99);
        state.counters["queued_ms_max"] = *std::max_element(toQueue.begin(), toQueue.end());
        state.counters["queued_over_5ms"] = static_cast<double>(
            std::count_if(toQueue.begin(), toQueue.end(), [](double ms) { return ms > 5.0; }));
        state.counters["step_ms_p50"] = Percentile(toStep, 0.5);
        state.counters["step_ms_p99"] = Percentile(toStep, 0.99);
        state.counters["step_ms_max"] = *std::max_element(toStep.begin(), toStep.end());
        state.counters["messages"] = static_cast<double>(toStep.size());
        state.counters["messages_timed_queued"] = static_cast<double>(toQueue.size());
        state.counters["steps"] = static_cast<double>(wall.size());
    }
}
BENCHMARK(EightPhonesAt60Hz)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
