/*
 * Creates extra pointer devices on an X server and feeds them motion and button events. Creating,
 * finding and removing devices goes through the xinput program, run as a child by RunXinput, while
 * events go over the object's own Xlib connection with XTest. Add fills one entry per mouse, and
 * the event methods reach it through Plugged, which rejects bad indexes and unplugged mice. The
 * free functions at the end act on a device by name, on the server DISPLAY names.
 */
#include "support/VirtualMice.h"

#include "support/ChildEnvironment.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// An entry stays in the list after unplugging, so the indexes of the other mice don't shift.
struct VirtualMice::Mouse
{
    int masterId = 0; // 0 once unplugged
    std::string name; // the slave's
    XDevice* device = nullptr;
};

namespace
{
// Returns at end of file, which comes only when every write end is closed, or with what it has so
// far on a read error.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[512];
    for (;;)
    {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
        {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        else if (n == 0 || errno != EINTR)
        {
            return text;
        }
    }
}

bool ExitedWell(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the xinput program; its standard output, or nothing when it failed.
std::optional<std::string> RunXinput(const std::string& displayName,
                                     std::vector<std::string> arguments)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
    {
        return std::nullopt;
    }
    // The program's own name comes first, as argv[0].
    arguments.insert(arguments.begin(), "xinput");
    // On the X server the mice were made on, whatever DISPLAY says by the time they go.
    std::vector<std::string> environment = EnvironmentWith({"DISPLAY=" + displayName});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t pid = -1;
    // The temporary pointer arrays live until the end of this statement, long enough for the
    // spawn, and point into `arguments` and `environment`.
    const int spawned = posix_spawnp(&pid, "xinput", &actions, nullptr, NullEnded(arguments).data(),
                                     NullEnded(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go first, or ReadAll would never see end of file.
    close(fds[1]);
    // Read before waiting: a child blocked on a full pipe would never exit.
    std::string output = ReadAll(fds[0]);
    close(fds[0]);
    // After a failed spawn there is no child to wait for, so ExitedWell is skipped.
    if (spawned != 0 || !ExitedWell(pid))
    {
        return std::nullopt;
    }
    return output;
}

// The id of the device with this exact name; 0 when there is none.
int DeviceId(const std::string& displayName, const std::string& name)
{
    const std::optional<std::string> output = RunXinput(displayName, {"list", "--id-only", name});
    // atoi stops at the line end, so "12\n" gives 12.
    return output ? std::atoi(output->c_str()) : 0;
}
} // namespace

VirtualMice::VirtualMice(int count, const std::string& prefix) : display(XOpenDisplay(nullptr))
{
    ready = display != nullptr;
    // Stops at the first mouse that fails, leaving `ready` false. With prefix "Test" and count 2
    // the masters are "Test0" and "Test1".
    for (int i = 0; ready && i < count; ++i)
    {
        ready = Add(prefix + std::to_string(i));
    }
}

VirtualMice::~VirtualMice()
{
    // Unplug still needs the connection, so it comes before XCloseDisplay. Mice already unplugged
    // are passed over.
    for (int i = 0; i < Count(); ++i)
    {
        Unplug(i);
    }
    if (display)
    {
        XCloseDisplay(display);
    }
}

bool VirtualMice::Add(const std::string& master)
{
    const std::string displayName = DisplayString(display);
    if (!RunXinput(displayName, {"create-master", master}))
    {
        return false;
    }
    Mouse mouse;
    mouse.masterId = DeviceId(displayName, master + " pointer");
    // Creating a master also makes the X server add an XTEST slave under this name. Events are
    // sent through that slave, while removal goes by the master's id.
    mouse.name = master + " XTEST pointer";
    const int slaveId = DeviceId(displayName, mouse.name);
    if (slaveId != 0)
    {
        mouse.device = XOpenDevice(display, static_cast<XID>(slaveId));
    }
    // Kept even when half made, so that the destructor removes the master again.
    mice.push_back(mouse);
    return mouse.masterId != 0 && mouse.device != nullptr;
}

int VirtualMice::Count() const
{
    return static_cast<int>(mice.size());
}

std::string VirtualMice::Name(int mouse) const
{
    return mouse >= 0 && mouse < Count() ? mice[static_cast<std::size_t>(mouse)].name
                                         : std::string();
}

int VirtualMice::XId(int mouse) const
{
    if (mouse < 0 || mouse >= Count())
    {
        return 0;
    }
    const Mouse& m = mice[static_cast<std::size_t>(mouse)];
    // Gives 0 for a bad index, an unplugged mouse or one whose device didn't open.
    return m.masterId != 0 && m.device ? static_cast<int>(m.device->device_id) : 0;
}

VirtualMice::Mouse* VirtualMice::Plugged(int mouse)
{
    if (mouse < 0 || mouse >= Count())
    {
        return nullptr;
    }
    Mouse& m = mice[static_cast<std::size_t>(mouse)];
    return m.masterId == 0 || !m.device ? nullptr : &m;
}

void VirtualMice::Move(int mouse, int dx, int dy)
{
    if (Mouse* m = Plugged(mouse))
    {
        int axes[2] = {dx, dy};
        // True makes the two values relative steps, starting at axis 0, which is x.
        XTestFakeDeviceMotionEvent(display, m->device, True, 0, axes, 2, CurrentTime);
        // Xlib buffers requests; XSync sends them and waits until the server has handled them, so
        // the event is in place on return.
        XSync(display, False);
    }
}

void VirtualMice::Press(int mouse, int button)
{
    Button(mouse, button, true);
}

void VirtualMice::Release(int mouse, int button)
{
    Button(mouse, button, false);
}

void VirtualMice::Button(int mouse, int button, bool pressed)
{
    if (Mouse* m = Plugged(mouse))
    {
        XTestFakeDeviceButtonEvent(display, m->device, static_cast<unsigned>(button),
                                   pressed ? True : False, nullptr, 0, CurrentTime);
        XSync(display, False);
    }
}

void VirtualMice::Unplug(int mouse)
{
    if (mouse < 0 || mouse >= Count())
    {
        return;
    }
    Mouse& m = mice[static_cast<std::size_t>(mouse)];
    if (m.masterId == 0)
    {
        return;
    }
    if (m.device)
    {
        XCloseDevice(display, m.device);
        m.device = nullptr;
        // xinput uses a connection of its own, so the close must have reached the server before
        // the removal starts.
        XSync(display, False);
    }
    RunXinput(DisplayString(display), {"remove-master", std::to_string(m.masterId)});
    // Cleared whatever xinput returned, so a second Unplug, such as the destructor's, does
    // nothing.
    m.masterId = 0;
}

int XDeviceId(const std::string& name)
{
    const char* displayName = std::getenv("DISPLAY");
    // Checked because a std::string can't be built from a null pointer.
    return displayName ? DeviceId(displayName, name) : 0;
}

bool SetXDeviceEnabled(const std::string& name, bool enabled)
{
    const char* displayName = std::getenv("DISPLAY");
    const int id = XDeviceId(name);
    // A nonzero id implies DISPLAY was set, so `displayName` isn't null when RunXinput gets it.
    return id != 0 && RunXinput(displayName, {enabled ? "enable" : "disable", std::to_string(id)});
}

void MoveXDevice(const std::string& name, int dx, int dy)
{
    const int id = XDeviceId(name);
    // Opens a connection just for this call, and none when the name isn't found.
    Display* display = id != 0 ? XOpenDisplay(nullptr) : nullptr;
    if (!display)
    {
        return;
    }
    if (XDevice* device = XOpenDevice(display, static_cast<XID>(id)))
    {
        int axes[2] = {dx, dy};
        XTestFakeDeviceMotionEvent(display, device, True, 0, axes, 2, CurrentTime);
        XCloseDevice(display, device);
    }
    XSync(display, False);
    XCloseDisplay(display);
}
