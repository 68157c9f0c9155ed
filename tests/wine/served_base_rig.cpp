// Serves simulated bases at the device interface to a Windows test program
// under Wine, and carries out that program's requests on them.
//
//   served_base_rig --wine <wine> --preload <sysfs_magic.so> <program.exe> [arguments...]
//
// Wine's HID bus driver reads Linux hidraw nodes through libudev. The rig
// mounts the FUSE-served hidraw fixture and, in a private mount namespace
// of its own (the machine's tree is never touched), puts the fixture's
// sysfs tree over /sys and a fresh /dev holding the system's null, zero,
// random and terminal nodes, plus links /dev/hidrawN to the served nodes.
// It stops any Wine server of the prefix, boots a new one inside the
// namespace (the booting process with the sysfs shim preloaded) and runs
// the program there. The prefix comes from WINEPREFIX, with the HID bus set
// up by scripts/wine-prefix.
//
// The devices, by name, in hidraw order:
//   keyboard  046D:C31C, a boot keyboard
//   other     1881:0151, the base's vendor with another product
//   base      1881:0150, a simulated base (serial 0002)
//   base2     1881:0150, a second simulated base (serial 0001, so Wine lists
//             it before `base`); not plugged at start
//
// Requests come on the program's stderr as lines "\x1e<request>" (other
// lines there are passed on) and each is answered on its stdin with one
// line, "ok[ <value>]" or "error <why>":
//   plug <device>            the node is linked into /dev (replugged first if
//                            it was unplugged); Wine adds the device
//   unplug <device>          the device goes away and its node leaves /dev
//   unplug-after <device> <ms>  the same, <ms> milliseconds after answering
//   press <base> <id hex> <answer>   a remote votes; the value is 1 when the
//                            base took it (it takes votes only while polling)
//   queue <base> <count> [meanwhile]  the base sends <count> reports, 0xA5
//                            then the 16-bit number (low byte first), paced
//                            so that no ring between base and Wine
//                            overflows; answered when Wine has read them
//                            all, or at once with `meanwhile`
//   reports <base>           every output report received, hex, one word each
//   clear <base>             forgets the output reports received
//   writes <device>          writes that reached the node since the start
//   polling <base>           1 while the base polls, else 0
//   lose <base> <count>      the base's next <count> vote packets are lost
//   lcd <base>               LCD line 1 as the base received it
//
// Exit status: the program's, or 77 (the tests skipped, with a message)
// without root or /dev/fuse, as mounting needs both.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/simulated_base.h"
#include "tests/support/fuse_hidraw.h"
#include "tests/support/hid_descriptors.h"

namespace fs = std::filesystem;
using ombrivote::sim::SimulatedBase;
using ombrivote::testing::FuseHidraw;
using namespace std::chrono_literals;

namespace {

constexpr int SkipStatus = 77;
constexpr char RequestMark = '\x1e';

[[noreturn]] void Fail(const std::string& what)
{
    std::cerr << "served_base_rig: " << what << ": " << std::strerror(errno) << "\n";
    std::exit(1);
}

// Runs a program to its end; its exit status, or -1.
int Run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {})
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        for (const std::string& assignment : extraEnvironment)
            ::putenv(const_cast<char*>(assignment.c_str()));
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Device {
    const char* name;
    FuseHidraw::Node node;
    SimulatedBase* base = nullptr;
    bool pluggedAtStart = true;
};

class Rig {
public:
    bool Start(std::string& whyNot);
    void StopWine();
    int RunProgram(const std::vector<std::string>& argv);

    std::string wine;
    std::string preload;

private:
    std::string Handle(const std::string& request);
    std::optional<std::size_t> Find(const std::string& name) const;
    std::string NodePath(std::size_t device) const
    {
        return "/dev/hidraw" + std::to_string(m_devices[device].node.number);
    }
    void Link(std::size_t device);
    void Unplug(std::size_t device);
    void MakeDev();
    // The base of `device` sends `count` numbered reports.
    bool SendNumbered(std::size_t device, int count);

    SimulatedBase m_base;
    SimulatedBase m_base2;
    std::vector<Device> m_devices;
    std::unique_ptr<FuseHidraw> m_fixture;
    std::vector<std::thread> m_later;
};

ombrivote::testing::FuseHidraw::Node MakeNode(unsigned number, std::uint16_t vendor, std::uint16_t product,
                                              std::vector<std::uint8_t> descriptor, std::string serial,
                                              SimulatedBase* base)
{
    FuseHidraw::Node node;
    node.number = number;
    node.vendorID = vendor;
    node.productID = product;
    node.descriptor = std::move(descriptor);
    node.serial = std::move(serial);
    node.base = base;
    return node;
}

bool Rig::Start(std::string& whyNot)
{
    namespace descriptors = ombrivote::testing::descriptors;
    m_devices = {
        {"keyboard", MakeNode(0, 0x046D, 0xC31C, descriptors::BootKeyboard(), "K0001", nullptr)},
        {"other", MakeNode(1, 0x1881, 0x0151, descriptors::VendorDefined(64, 64), "0003", nullptr)},
        {"base", MakeNode(2, SimulatedBase::VendorID, SimulatedBase::ProductID, descriptors::Base(), "0002", &m_base),
         &m_base},
        {"base2", MakeNode(3, SimulatedBase::VendorID, SimulatedBase::ProductID, descriptors::Base(), "0001", &m_base2),
         &m_base2, false},
    };

    if (::geteuid() != 0) {
        whyNot = "serving bases to Wine needs root (a mount namespace and FUSE)";
        return false;
    }
    if (!ombrivote::testing::FuseAvailable(whyNot))
        return false;
    if (::unshare(CLONE_NEWNS) != 0) {
        whyNot = std::string("no mount namespace: ") + std::strerror(errno);
        return false;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        Fail("making the mounts private");

    std::vector<FuseHidraw::Node> nodes;
    for (const Device& device : m_devices)
        nodes.push_back(device.node);
    m_fixture = FuseHidraw::Mount(std::move(nodes), whyNot);
    if (!m_fixture)
        return false;

    const fs::path root = fs::path(m_fixture->DeviceRoot()).parent_path();
    if (::mount((root / "sys").c_str(), "/sys", nullptr, MS_BIND | MS_REC, nullptr) != 0)
        Fail("mounting the fixture's tree over /sys");
    MakeDev();
    for (std::size_t i = 0; i < m_devices.size(); ++i) {
        if (m_devices[i].pluggedAtStart)
            Link(i);
        else
            m_fixture->Unplug(i);
    }
    return true;
}

// A /dev of its own: a tmpfs with the system's few nodes that Wine uses,
// made aside and moved over /dev, so no link to the system's /dev is left
// anywhere that a removal could reach.
void Rig::MakeDev()
{
    std::string aside = (fs::temp_directory_path() / "ombrivote-wine-dev-XXXXXX").string();
    if (!::mkdtemp(aside.data()))
        Fail("making a folder for /dev");
    if (::mount("tmpfs", aside.c_str(), "tmpfs", MS_NOSUID, "mode=755") != 0)
        Fail("mounting a tmpfs for /dev");
    for (const char* name : {"null", "zero", "full", "random", "urandom", "tty", "ptmx"}) {
        const std::string target = aside + "/" + name;
        const int fd = ::open(target.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0)
            ::close(fd);
        ::mount((std::string("/dev/") + name).c_str(), target.c_str(), nullptr, MS_BIND, nullptr);
    }
    for (const char* name : {"pts", "shm", "input"})
        ::mkdir((aside + "/" + name).c_str(), 0755);
    ::mount("/dev/pts", (aside + "/pts").c_str(), nullptr, MS_BIND, nullptr);
    ::mount("tmpfs", (aside + "/shm").c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777");
    if (::mount(aside.c_str(), "/dev", nullptr, MS_MOVE, nullptr) != 0)
        Fail("moving the new /dev into place");
    ::rmdir(aside.c_str());
}

void Rig::Link(std::size_t device)
{
    m_fixture->Replug(device);
    ::symlink(m_fixture->DevicePath(device).c_str(), NodePath(device).c_str());
}

void Rig::Unplug(std::size_t device)
{
    m_fixture->Unplug(device);
    ::unlink(NodePath(device).c_str());
}

std::optional<std::size_t> Rig::Find(const std::string& name) const
{
    for (std::size_t i = 0; i < m_devices.size(); ++i) {
        if (name == m_devices[i].name)
            return i;
    }
    return std::nullopt;
}

std::string Rig::Handle(const std::string& request)
{
    std::istringstream in(request);
    std::string verb, name;
    in >> verb >> name;
    const std::optional<std::size_t> device = Find(name);
    if (!device)
        return "error no device named '" + name + "'";
    SimulatedBase* base = m_devices[*device].base;
    const bool needsBase = verb == "press" || verb == "queue" || verb == "reports" || verb == "clear"
                           || verb == "polling" || verb == "lose" || verb == "lcd";
    if (needsBase && !base)
        return "error " + name + " is not a base";

    if (verb == "plug") {
        Link(*device);
        return "ok";
    }
    if (verb == "unplug") {
        Unplug(*device);
        return "ok";
    }
    if (verb == "unplug-after") {
        int ms = 0;
        in >> ms;
        m_later.emplace_back([this, d = *device, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            Unplug(d);
        });
        return "ok";
    }
    if (verb == "press") {
        std::string id;
        char answer = 0;
        in >> id >> answer;
        return base->Press(static_cast<std::uint32_t>(std::stoul(id, nullptr, 16)), answer) ? "ok 1" : "ok 0";
    }
    if (verb == "queue") {
        int count = 0;
        std::string when;
        in >> count >> when;
        if (when != "meanwhile")
            return SendNumbered(*device, count) ? "ok" : "error Wine stopped reading the node";
        m_later.emplace_back([this, d = *device, count] { SendNumbered(d, count); });
        return "ok";
    }
    if (verb == "reports") {
        std::string value;
        char hex[3];
        for (const ombrivote::sim::Report& report : base->OutputReports()) {
            value += ' ';
            for (std::uint8_t byte : report) {
                std::snprintf(hex, sizeof hex, "%02x", byte);
                value += hex;
            }
        }
        return "ok" + value;
    }
    if (verb == "clear") {
        base->ClearOutputReports();
        return "ok";
    }
    if (verb == "writes")
        return "ok " + std::to_string(m_fixture->CountsOf(*device).writes);
    if (verb == "polling")
        return base->Polling() ? "ok 1" : "ok 0";
    if (verb == "lose") {
        int count = 0;
        in >> count;
        base->LoseNextVotePackets(count);
        return "ok";
    }
    if (verb == "lcd")
        return "ok " + base->LcdLines()[0];
    return "error unknown request '" + verb + "'";
}

bool Rig::SendNumbered(std::size_t device, int count)
{
    // The fixture's rings hold 63 reports, like the kernel's; Wine empties
    // them as they fill, so they are fed in smaller steps.
    constexpr int Step = 16;
    SimulatedBase& base = *m_devices[device].base;
    for (int i = 0; i < count; ++i) {
        ombrivote::sim::Report report(SimulatedBase::InputReportByteLength, 0);
        report[1] = 0xA5;
        report[2] = static_cast<std::uint8_t>(i);
        report[3] = static_cast<std::uint8_t>(i >> 8);
        base.QueueRawReport(report);
        if ((i + 1) % Step == 0 && !m_fixture->WaitUntilRingsEmpty(device, 10s))
            return false;
    }
    return m_fixture->WaitUntilRingsEmpty(device, 10s);
}

void Rig::StopWine()
{
    Run({"wineserver", "-k"});
    Run({"wineserver", "-w"});
}

int Rig::RunProgram(const std::vector<std::string>& argv)
{
    // A Wine server of the prefix started elsewhere would serve the program
    // from outside the namespace, where no base is plugged.
    StopWine();
    // Kept up between the boot and the program; a few seconds, not for
    // good, so that a rig that is killed leaves no server behind for long.
    Run({"wineserver", "-p5"});
    if (Run({wine, "cmd", "/c", "exit"}, {"LD_PRELOAD=" + preload}) != 0)
        std::cerr << "served_base_rig: booting the Wine session failed\n";

    int toProgram[2], fromProgram[2];
    if (::pipe2(toProgram, O_CLOEXEC) != 0 || ::pipe2(fromProgram, O_CLOEXEC) != 0)
        Fail("pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        Fail("fork");
    if (pid == 0) {
        ::setenv("OMBRIVOTE_SERVED_BASES", "1", 1);
        ::dup2(toProgram[0], STDIN_FILENO);
        ::dup2(fromProgram[1], STDERR_FILENO);
        std::vector<char*> args{const_cast<char*>(wine.c_str())};
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(toProgram[0]);
    ::close(fromProgram[1]);

    FILE* requests = ::fdopen(fromProgram[0], "r");
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t length;
    while ((length = ::getline(&line, &capacity, requests)) > 0) {
        std::string text(line, static_cast<std::size_t>(length));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        const std::size_t mark = text.find(RequestMark);
        if (mark == std::string::npos) {
            std::cerr << text << "\n";
            continue;
        }
        const std::string answer = Handle(text.substr(mark + 1)) + "\n";
        if (::write(toProgram[1], answer.data(), answer.size()) < 0)
            break;
    }
    std::free(line);
    std::fclose(requests);
    ::close(toProgram[1]);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    for (std::thread& later : m_later)
        later.join();
    StopWine();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Rig rig;
    std::vector<std::string> program;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--wine" && i + 1 < argc)
            rig.wine = argv[++i];
        else if (arg == "--preload" && i + 1 < argc)
            rig.preload = fs::absolute(argv[++i]).string();  // Wine's processes start elsewhere
        else
            program.push_back(arg);
    }
    if (rig.wine.empty() || rig.preload.empty() || program.empty()) {
        std::cerr << "usage: served_base_rig --wine <wine> --preload <sysfs_magic.so> <program.exe> [arguments...]\n";
        return 2;
    }
    ::signal(SIGPIPE, SIG_IGN);

    std::string whyNot;
    if (!rig.Start(whyNot)) {
        std::cout << "Skipped: the tests of the Windows backend against a served base need root and /dev/fuse: "
                  << whyNot << "\n";
        return SkipStatus;
    }
    return rig.RunProgram(program);
}
