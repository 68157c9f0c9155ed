// Answers hidraw system calls from memory: a FUSE session on its own thread hands each request to
// Server, beside a sysfs tree of plain files written at start. Input reports arrive from a
// simulated base through Deliver, are copied into the ring of each live open file, and leave
// through Read, or through Wake when a read was already waiting. The FuseHidraw methods run on the
// caller's thread and share the node and file tables with the server thread, so m_mutex guards
// what changes after Start. Start fills the node table before the listeners and the thread use it,
// and Stop takes things down in a fixed order. The version macro must come before the libfuse
// header, which picks its API by it.
#define FUSE_USE_VERSION 35
#include "tests/support/fuse_hidraw.h"

#include <fcntl.h>
#include <fuse_lowlevel.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "link/hid_report_descriptor.h"

namespace fs = std::filesystem;

namespace ombrivote::testing {

namespace {

// The node at index i has inode FirstNodeInode + i. The root is inode 1, so node 0 is inode 2 and
// node 1 is inode 3; Open subtracts this constant to get the index back.
constexpr fuse_ino_t FirstNodeInode = FUSE_ROOT_ID + 1;

// Pads with zeros to at least `digits` upper-case digits and never cuts a longer value: 0x1AB
// gives "01AB" with 4 digits and "000001AB" with 8.
std::string Hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

void WriteFile(const fs::path& path, const std::string& text)
{
    // Binary mode, since the report descriptor goes through here too and must arrive byte for
    // byte. The temporary stream closes at the end of the statement, so the file is complete on
    // return.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

bool FuseAvailable(std::string& whyNot)
{
    // Opened for reading and writing, as a FUSE server needs it. This only probes and closes
    // again; mounting opens the device by itself.
    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        whyNot = std::string("/dev/fuse cannot be opened (") + std::strerror(errno)
                 + "); the hidraw fixture needs FUSE, which needs root here";
        return false;
    }
    ::close(fd);
    return true;
}

// ---- the server ----

class FuseHidraw::Server {
public:
    // One per node, at the index the caller gave it in Mount. Inodes, open files and input
    // listeners all refer to nodes by that index, so m_nodes must not be reordered or resized once
    // Start has filled it.
    struct NodeState {
        Node node;
        // Whether reports carry a report ID of their own. Stays false when the descriptor cannot
        // be parsed, and Deliver then drops the first byte of every report.
        bool numbered = false;
        bool plugged = true;
        bool answersRawInfo = true;
        // Goes up by one at each replug. A file opened at generation 0 stays dead after an unplug
        // and replug, because the node is then at generation 1.
        unsigned generation = 0;
        Counts counts;
        // Counted per file, not per report: one report that finds two full rings adds 2.
        std::size_t ringDrops = 0;
        fs::path devicePath;  // the HID device folder in the sysfs tree
    };

    // A read held back without an answer. Whoever takes it off the queue must reply to `req`
    // exactly once.
    struct PendingRead {
        fuse_req_t req;
        std::size_t size;
        std::chrono::steady_clock::time_point giveUpAt;
    };

    // One per successful open, found by the id in fi->fh. While the lock is free, `ring` and
    // `pendingReads` are never both filled: Read waits only on an empty ring, and Deliver calls
    // Wake before it unlocks.
    struct File {
        std::size_t node;
        unsigned generation;
        std::deque<sim::Report> ring;
        std::deque<PendingRead> pendingReads;
        // Owned by the file: destroyed when a newer poll replaces it, at release, or in Stop.
        fuse_pollhandle* pollHandle = nullptr;
        // Taken from the flags at open and used by WaitUntilReadersDrained. Read goes by the flags
        // that come with the read itself.
        bool nonBlocking = false;
        bool pollAfterRead = false;  // the latest read was followed by a poll
    };

    ~Server() { Stop(); }

    bool Start(std::vector<Node> nodes, std::string& whyNot);
    void Stop();

    // ---- file system operations, on the server thread ----
    void Lookup(fuse_req_t req, fuse_ino_t parent, const char* name);
    void GetAttr(fuse_req_t req, fuse_ino_t ino);
    void Open(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi);
    void Release(fuse_req_t req, fuse_file_info* fi);
    void Read(fuse_req_t req, std::size_t size, fuse_file_info* fi);
    void Write(fuse_req_t req, const char* buf, std::size_t size, fuse_file_info* fi);
    void Ioctl(fuse_req_t req, unsigned cmd, fuse_file_info* fi, unsigned flags, std::size_t outSize);
    void Poll(fuse_req_t req, fuse_file_info* fi, fuse_pollhandle* ph);

    // Moves what the base of `node` queued into the rings of its open files.
    void Deliver(std::size_t node);

    // Guards m_files and the parts of m_nodes that change after Start. Node numbers, descriptors
    // and base pointers stay fixed from then on, so Lookup, GetAttr and Deliver read those without
    // it. Mutable so that the const queries can lock.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_ringsChanged;
    std::vector<NodeState> m_nodes;
    // A map, so a File stays in place while others are added or removed.
    std::map<std::uint64_t, File> m_files;
    // Ids are not reused, so a stale handle cannot reach a newer file.
    std::uint64_t m_nextFile = 1;

    // Empty until the temporary folder exists, which tells Stop whether there is anything to
    // delete.
    fs::path m_root;
    fs::path m_mountPoint;

    // The caller holds m_mutex. True for a file of an unplugged node and for one opened before the
    // latest replug.
    bool Dead(const File& file) const
    {
        const NodeState& state = m_nodes[file.node];
        return !state.plugged || state.generation != file.generation;
    }
    // Null for an unknown handle. The pointer holds only as long as the caller keeps m_mutex,
    // since Release may erase the file.
    File* FileOf(fuse_file_info* fi)
    {
        const auto it = m_files.find(fi->fh);
        return it == m_files.end() ? nullptr : &it->second;
    }
    // Answers waiting reads and pollers of a file whose state changed.
    void Wake(File& file);
    // Fails the blocking reads that have waited too long.
    void ExpireReads();
    void MakeSysfsEntry(std::size_t index);
    // The class entry sys/class/hidraw/hidrawN, made at mount and replug.
    void MakeClassEntry(std::size_t index);
    fs::path ClassEntry(std::size_t index) const
    {
        return m_root / "sys/class/hidraw" / ("hidraw" + std::to_string(m_nodes[index].node.number));
    }

private:
    void Loop();

    fuse_session* m_session = nullptr;
    // Kept apart from m_session because a session can exist whose mount failed, and Stop must not
    // unmount that one.
    bool m_mounted = false;
    // An eventfd that Loop polls beside the session; writing to it ends the loop. -1 while there
    // is none.
    int m_stop = -1;
    std::thread m_thread;
};

namespace {

// The user data is the `this` that Start passed to fuse_session_new.
FuseHidraw::Server& ServerOf(fuse_req_t req)
{
    return *static_cast<FuseHidraw::Server*>(fuse_req_userdata(req));
}

// libfuse takes plain function pointers, so these lambdas capture nothing and find the Server
// through the request. Offsets are dropped: a node is a stream of reports, not a file with
// positions.
const fuse_lowlevel_ops Operations = [] {
    fuse_lowlevel_ops ops{};
    ops.lookup = [](fuse_req_t req, fuse_ino_t parent, const char* name) { ServerOf(req).Lookup(req, parent, name); };
    ops.getattr = [](fuse_req_t req, fuse_ino_t ino, fuse_file_info*) { ServerOf(req).GetAttr(req, ino); };
    ops.open = [](fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi) { ServerOf(req).Open(req, ino, fi); };
    ops.release = [](fuse_req_t req, fuse_ino_t, fuse_file_info* fi) { ServerOf(req).Release(req, fi); };
    ops.read = [](fuse_req_t req, fuse_ino_t, size_t size, off_t, fuse_file_info* fi) {
        ServerOf(req).Read(req, size, fi);
    };
    ops.write = [](fuse_req_t req, fuse_ino_t, const char* buf, size_t size, off_t, fuse_file_info* fi) {
        ServerOf(req).Write(req, buf, size, fi);
    };
    ops.ioctl = [](fuse_req_t req, fuse_ino_t, unsigned int cmd, void*, fuse_file_info* fi, unsigned flags, const void*,
                   size_t, size_t outSize) { ServerOf(req).Ioctl(req, cmd, fi, flags, outSize); };
    ops.poll = [](fuse_req_t req, fuse_ino_t, fuse_file_info* fi, fuse_pollhandle* ph) {
        ServerOf(req).Poll(req, fi, ph);
    };
    return ops;
}();

}  // namespace

// Call once per Server. On failure it returns with whatever was already made still in place, and
// the destructor's Stop clears it away.
bool FuseHidraw::Server::Start(std::vector<Node> nodes, std::string& whyNot)
{
    if (!FuseAvailable(whyNot))
        return false;

    // mkdtemp writes the chosen name over the X's, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "ombrivote-hidraw-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        whyNot = std::string("cannot make a temporary folder: ") + std::strerror(errno);
        return false;
    }
    m_root = pattern;
    m_mountPoint = m_root / "dev";
    fs::create_directories(m_mountPoint);
    fs::create_directories(m_root / "sys/class/hidraw");

    for (Node& node : nodes) {
        NodeState state;
        // Parsed before the move below, which empties the node's descriptor.
        const auto lengths = ParseReportDescriptor(node.descriptor);
        state.numbered = lengths && lengths->NumberedReports;
        state.node = std::move(node);
        m_nodes.push_back(std::move(state));
    }
    // A second pass, so that m_nodes has its final size before a listener can reach into it.
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        MakeSysfsEntry(i);
        // The listener holds `this`, so Stop takes it back before the Server goes. Reports that
        // come before a file is open are taken from the base and go nowhere.
        if (sim::SimulatedBase* base = m_nodes[i].node.base)
            base->SetInputListener([this, i] { Deliver(i); });
    }

    // The first entry stands for the program name, which option parsing skips.
    const char* argv[] = {"ombrivote-fuse-hidraw", "-o", "fsname=ombrivote-hidraw"};
    fuse_args args = FUSE_ARGS_INIT(3, const_cast<char**>(argv));
    m_session = fuse_session_new(&args, &Operations, sizeof Operations, this);
    fuse_opt_free_args(&args);
    if (!m_session) {
        whyNot = "fuse_session_new failed";
        return false;
    }
    if (fuse_session_mount(m_session, m_mountPoint.c_str()) != 0) {
        whyNot = "mounting a FUSE file system failed (no right to mount here?)";
        return false;
    }
    m_mounted = true;
    // Made before the thread starts, because Loop polls it from its first round.
    m_stop = ::eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread(&Server::Loop, this);
    return true;
}

// Runs all file system operations one after another on this thread, so no two of them overlap. It
// polls by itself, rather than use libfuse's own loop, to watch m_stop and the age of waiting
// reads as well.
void FuseHidraw::Server::Loop()
{
    // Often enough to fail an overdue blocking read close to its limit.
    constexpr int ExpiryCheckMs = 100;
    // libfuse allocates the memory on the first receive and reuses it for later ones, so it is
    // freed once, after the loop.
    fuse_buf buffer{};
    while (!fuse_session_exited(m_session)) {
        pollfd fds[2] = {{fuse_session_fd(m_session), POLLIN, 0}, {m_stop, POLLIN, 0}};
        const int ready = ::poll(fds, 2, ExpiryCheckMs);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Ahead of the timeout check, so that overdue reads fail under steady traffic too. With a
        // limit of 5 s and a round at least every 100 ms, an idle server fails a read about 5.0 to
        // 5.1 s after it came.
        ExpireReads();
        if (ready == 0)
            continue;
        if (fds[1].revents != 0)
            break;
        const int received = fuse_session_receive_buf(m_session, &buffer);
        // Passing conditions, such as a request withdrawn before it was read: poll again. Zero
        // means that the session has ended, and other negative values are real errors.
        if (received == -EINTR || received == -EAGAIN || received == -ENOENT)
            continue;
        if (received <= 0)
            break;
        fuse_session_process_buf(m_session, &buffer);
    }
    std::free(buffer.mem);
}

// Undoes Start in an order that matters: listeners off, waiting reads answered, thread joined,
// session destroyed, folder deleted. The steps test for what exists, so this also works after a
// Start that failed halfway.
void FuseHidraw::Server::Stop()
{
    for (NodeState& state : m_nodes) {
        if (state.node.base)
            state.node.base->SetInputListener(nullptr);
    }
    {
        // Nothing may stay unanswered: libfuse frees a request only when
        // it is answered.
        std::lock_guard lock(m_mutex);
        for (auto& [id, file] : m_files) {
            for (const PendingRead& pending : file.pendingReads)
                fuse_reply_err(pending.req, EIO);
            file.pendingReads.clear();
        }
    }
    if (m_thread.joinable()) {
        // An eventfd takes exactly eight bytes, and a value above zero makes it readable, which
        // wakes the poll in Loop at once. The join must come before the session is destroyed,
        // since Loop still uses it.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_stop, &one, sizeof one);
        m_thread.join();
    }
    if (m_stop >= 0) {
        ::close(m_stop);
        m_stop = -1;
    }
    if (m_session) {
        // Unmounting closes the device first, which aborts the connection:
        // a file still open somewhere fails from then on instead of hanging.
        if (m_mounted)
            fuse_session_unmount(m_session);
        fuse_session_destroy(m_session);
        m_session = nullptr;
    }
    // Files whose release did not reach the server still own their poll handles.
    for (auto& [id, file] : m_files) {
        if (file.pollHandle)
            fuse_pollhandle_destroy(file.pollHandle);
    }
    m_files.clear();
    if (!m_root.empty()) {
        // Stop runs in a destructor, so a failed delete is put into `error` instead of thrown. By
        // now the mount is gone from dev/, and only the temporary tree is walked.
        std::error_code error;
        fs::remove_all(m_root, error);
        m_root.clear();
    }
}

void FuseHidraw::Server::MakeSysfsEntry(std::size_t index)
{
    NodeState& state = m_nodes[index];
    const Node& node = state.node;
    const std::string name = "hidraw" + std::to_string(node.number);
    // For bus 3, vendor 0x1AB, product 0x2C and index 0 this gives "0003:01AB:002C.0001". The
    // suffix comes from the index, so two nodes with the same IDs still get separate folders.
    const std::string hidName = Hex(node.busType, 4) + ":" + Hex(node.vendorID, 4) + ":" + Hex(node.productID, 4) + "."
                                + Hex(static_cast<unsigned>(index + 1), 4);
    // Kept in the node because MakeClassEntry needs it again at replug; an unplug removes only the
    // class link, not this folder.
    state.devicePath = m_root / "sys/devices/virtual/ombrivote-fixture" / hidName;
    const fs::path hidrawFolder = state.devicePath / "hidraw" / name;
    fs::create_directories(hidrawFolder);

    // Without a serial the whole HID_UNIQ line is left out, rather than written with no value.
    const std::string uniq = node.serial.empty() ? std::string() : "HID_UNIQ=" + node.serial + "\n";
    // The IDs have eight digits here but four in the folder name: "HID_ID=0003:000001AB:0000002C"
    // for the example above.
    WriteFile(state.devicePath / "uevent", "DRIVER=hid-generic\nHID_ID=" + Hex(node.busType, 4) + ":"
                                               + Hex(node.vendorID, 8) + ":" + Hex(node.productID, 8)
                                               + "\nHID_NAME=Fixture " + name + "\nHID_PHYS=fixture/" + name + "\n"
                                               + uniq + "MODALIAS=hid:b" + Hex(node.busType, 4) + "g0001v"
                                               + Hex(node.vendorID, 8) + "p" + Hex(node.productID, 8) + "\n");
    // Built from iterators, so zero bytes in the descriptor do not end the string.
    WriteFile(state.devicePath / "report_descriptor", std::string(node.descriptor.begin(), node.descriptor.end()));
    // Major and minor must match those in the uevent written next.
    WriteFile(hidrawFolder / "dev", "241:" + std::to_string(node.number) + "\n");
    WriteFile(hidrawFolder / "uevent", "MAJOR=241\nMINOR=" + std::to_string(node.number) + "\nDEVNAME=" + name + "\n");
    std::error_code error;
    // A relative target is resolved from the folder holding the link: two levels up from
    // <device>/hidraw/hidrawN is the device folder.
    fs::create_directory_symlink("../..", hidrawFolder / "device", error);
    const fs::path busFolder = m_root / "sys/bus/hid";
    fs::create_directories(busFolder, error);
    // The hidrawN folder lies six levels below sys, so this link reads
    // "../../../../../../class/hidraw". Relative links keep the tree inside the temporary folder.
    fs::create_directory_symlink(fs::relative(m_root / "sys/class/hidraw", hidrawFolder), hidrawFolder / "subsystem",
                                 error);
    fs::create_directory_symlink(fs::relative(busFolder, state.devicePath), state.devicePath / "subsystem", error);
    MakeClassEntry(index);
}

void FuseHidraw::Server::MakeClassEntry(std::size_t index)
{
    const NodeState& state = m_nodes[index];
    const fs::path hidrawFolder = state.devicePath / "hidraw" / ("hidraw" + std::to_string(state.node.number));
    std::error_code error;
    // Computed from the folder that will hold the link, giving
    // "../../devices/virtual/ombrivote-fixture/<device>/hidraw/hidrawN".
    fs::create_directory_symlink(fs::relative(hidrawFolder, m_root / "sys/class/hidraw"), ClassEntry(index), error);
}

// The caller holds m_mutex. Pairs the oldest waiting read with the oldest report until one side
// runs out. With two reads and one report, the first read gets the report; the second keeps
// waiting on a live file and gets EIO on a dead one.
void FuseHidraw::Server::Wake(File& file)
{
    while (!file.pendingReads.empty() && (!file.ring.empty() || Dead(file))) {
        const PendingRead pending = file.pendingReads.front();
        file.pendingReads.pop_front();
        // With no report left, the loop can only have been entered because the file is dead.
        if (file.ring.empty()) {
            fuse_reply_err(pending.req, EIO);
            continue;
        }
        // Each read uses up one whole report. If the caller's buffer is shorter, the rest is lost:
        // a 16-byte read of a 64-byte report returns 16 bytes, and the next read starts with the
        // next report.
        const sim::Report report = std::move(file.ring.front());
        file.ring.pop_front();
        fuse_reply_buf(pending.req, reinterpret_cast<const char*>(report.data()),
                       std::min(pending.size, report.size()));
    }
    // Tells the kernel to poll again. The handle stays with the file until the next poll replaces
    // it.
    if (file.pollHandle && (!file.ring.empty() || Dead(file)))
        fuse_lowlevel_notify_poll(file.pollHandle);
    m_ringsChanged.notify_all();
}

void FuseHidraw::Server::ExpireReads()
{
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_mutex);
    for (auto& [id, file] : m_files) {
        // All reads get the same limit and are queued in order of arrival, so the front one is due
        // first and the loop may stop at the first that is not.
        while (!file.pendingReads.empty() && file.pendingReads.front().giveUpAt <= now) {
            fuse_reply_err(file.pendingReads.front().req, EIO);
            file.pendingReads.pop_front();
        }
    }
}

// Runs on the thread on which the base calls its listener, so that thread must not already hold
// m_mutex. Only nodes with a base get a listener, so `base` is not null.
void FuseHidraw::Server::Deliver(std::size_t node)
{
    sim::SimulatedBase* base = m_nodes[node].node.base;
    std::lock_guard lock(m_mutex);
    // Takes everything the base has queued, whether or not a file is open to receive it. On an
    // unnumbered device {0x00, 0x11, 0x22} goes on as {0x11, 0x22}.
    while (auto report = base->TakeInputReport()) {
        // hidraw drops the report ID 0 of a device that numbers no reports.
        if (!m_nodes[node].numbered && !report->empty())
            report->erase(report->begin());
        for (auto& [id, file] : m_files) {
            if (file.node != node || Dead(file))
                continue;
            // The new report is dropped and the older ones stay. Reads are woken only after the
            // whole batch is queued, so 70 reports at once into an empty ring leave 63 and count 7
            // drops, even when a read is waiting.
            if (file.ring.size() >= RingCapacity) {
                ++m_nodes[node].ringDrops;
                continue;
            }
            file.ring.push_back(*report);
        }
    }
    for (auto& [id, file] : m_files) {
        if (file.node == node)
            Wake(file);
    }
}

void FuseHidraw::Server::Lookup(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    if (parent == FUSE_ROOT_ID) {
        // An unplugged node is still found here, so that opening it fails in Open with ENODEV and
        // not with ENOENT.
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            if (name == "hidraw" + std::to_string(m_nodes[i].node.number)) {
                // The zeroed timeouts keep the kernel from caching the entry.
                fuse_entry_param entry{};
                entry.ino = FirstNodeInode + i;
                entry.attr.st_ino = entry.ino;
                // A regular file, not a character device: the kernel would pass the open of a
                // device node to the driver of its number, and it would not reach this server.
                entry.attr.st_mode = S_IFREG | 0600;
                entry.attr.st_nlink = 1;
                fuse_reply_entry(req, &entry);
                return;
            }
        }
    }
    fuse_reply_err(req, ENOENT);
}

void FuseHidraw::Server::GetAttr(fuse_req_t req, fuse_ino_t ino)
{
    struct stat attr {};
    attr.st_ino = ino;
    if (ino == FUSE_ROOT_ID) {
        attr.st_mode = S_IFDIR | 0755;
        attr.st_nlink = 2;
    } else if (ino >= FirstNodeInode && ino < FirstNodeInode + m_nodes.size()) {
        attr.st_mode = S_IFREG | 0600;
        attr.st_nlink = 1;
    } else {
        fuse_reply_err(req, ENOENT);
        return;
    }
    fuse_reply_attr(req, &attr, 0);
}

void FuseHidraw::Server::Open(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi)
{
    if (ino < FirstNodeInode || ino >= FirstNodeInode + m_nodes.size()) {
        // No node has this inode, as with the root folder.
        fuse_reply_err(req, EISDIR);
        return;
    }
    const std::size_t index = ino - FirstNodeInode;
    std::lock_guard lock(m_mutex);
    NodeState& state = m_nodes[index];
    // Counted before the checks, so refused opens are included and `opens` can exceed `releases`.
    ++state.counts.opens;
    // Tested before the plug state, so openError wins on a node that is also unplugged.
    if (!state.node.opens) {
        fuse_reply_err(req, state.node.openError);
        return;
    }
    if (!state.plugged) {
        fuse_reply_err(req, ENODEV);
        return;
    }
    const std::uint64_t id = m_nextFile++;
    // Stores the current generation, which ties the file to this plugging of the device.
    m_files.emplace(id, File{index, state.generation, {}, {}, nullptr, (fi->flags & O_NONBLOCK) != 0, false});
    fi->fh = id;
    // The files report size 0, so reads must bypass the page cache and reach Read with the
    // caller's own size.
    fi->direct_io = 1;
    fi->nonseekable = 1;
    // Asks the kernel to send no flush at close, for which Operations has no handler.
    fi->noflush = 1;
    fuse_reply_open(req, fi);
}

// Comes once per open file, after its last descriptor is closed. A read in progress keeps the file
// open, so none is waiting here.
void FuseHidraw::Server::Release(fuse_req_t req, fuse_file_info* fi)
{
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_files.find(fi->fh);
        if (it != m_files.end()) {
            ++m_nodes[it->second.node].counts.releases;
            if (it->second.pollHandle)
                fuse_pollhandle_destroy(it->second.pollHandle);
            m_files.erase(it);
        }
        m_ringsChanged.notify_all();
    }
    // Error 0 is libfuse's way to report plain success.
    fuse_reply_err(req, 0);
}

// The order of the checks makes the unplug behaviour: queued reports come out first, even from a
// dead file, and only then EIO. EAGAIN or waiting applies only to a live file with an empty ring.
void FuseHidraw::Server::Read(fuse_req_t req, std::size_t size, fuse_file_info* fi)
{
    std::lock_guard lock(m_mutex);
    File* file = FileOf(fi);
    if (!file) {
        fuse_reply_err(req, EBADF);
        return;
    }
    ++m_nodes[file->node].counts.reads;
    // Cleared by a read that finds nothing as well, so only a poll after the latest read marks the
    // reader as done.
    file->pollAfterRead = false;
    if (!file->ring.empty()) {
        const sim::Report report = std::move(file->ring.front());
        file->ring.pop_front();
        fuse_reply_buf(req, reinterpret_cast<const char*>(report.data()), std::min(size, report.size()));
        m_ringsChanged.notify_all();
        return;
    }
    if (Dead(*file)) {
        fuse_reply_err(req, EIO);
        return;
    }
    if (fi->flags & O_NONBLOCK) {
        fuse_reply_err(req, EAGAIN);
        return;
    }
    ++m_nodes[file->node].counts.waitedReads;
    // Returns without a reply, which keeps the caller blocked. Wake, ExpireReads or Stop answers
    // it later.
    file->pendingReads.push_back({req, size, std::chrono::steady_clock::now() + BlockingReadLimit});
}

void FuseHidraw::Server::Write(fuse_req_t req, const char* buf, std::size_t size, fuse_file_info* fi)
{
    // Fetched under the lock and used after it. The Server does not own the base, which must
    // therefore outlive it.
    sim::SimulatedBase* base = nullptr;
    {
        std::lock_guard lock(m_mutex);
        File* file = FileOf(fi);
        if (!file) {
            fuse_reply_err(req, EBADF);
            return;
        }
        ++m_nodes[file->node].counts.writes;
        if (Dead(*file)) {
            fuse_reply_err(req, ENODEV);
            return;
        }
        base = m_nodes[file->node].node.base;
    }
    // Outside the lock: the base answers at once, and its answer comes back
    // through Deliver.
    if (base)
        base->ReceiveOutputReport(reinterpret_cast<const std::uint8_t*>(buf), size);
    // Reports the full size as written even without a base, in which case the bytes are discarded.
    fuse_reply_write(req, size);
}

void FuseHidraw::Server::Ioctl(fuse_req_t req, unsigned cmd, fuse_file_info* fi, unsigned flags, std::size_t outSize)
{
    std::lock_guard lock(m_mutex);
    File* file = FileOf(fi);
    if (!file) {
        fuse_reply_err(req, EBADF);
        return;
    }
    NodeState& state = m_nodes[file->node];
    ++state.counts.ioctls;
    if (Dead(*file)) {
        fuse_reply_err(req, ENODEV);
        return;
    }
    // Set for a 32-bit caller on a 64-bit kernel.
    if (flags & FUSE_IOCTL_COMPAT) {
        fuse_reply_err(req, ENOTTY);
        return;
    }
    const std::vector<std::uint8_t>& descriptor = state.node.descriptor;
    switch (cmd) {
    case HIDIOCGRAWINFO: {
        if (!state.answersRawInfo) {
            fuse_reply_err(req, EIO);
            return;
        }
        hidraw_devinfo info{};
        info.bustype = state.node.busType;
        // The kernel's struct has signed 16-bit fields. The cast keeps the bits, so vendor 0x8001
        // is stored as -32767 and the caller gets it back by casting to unsigned.
        info.vendor = static_cast<__s16>(state.node.vendorID);
        info.product = static_cast<__s16>(state.node.productID);
        fuse_reply_ioctl(req, 0, &info, sizeof info);
        return;
    }
    case HIDIOCGRDESCSIZE: {
        const int size = static_cast<int>(descriptor.size());
        fuse_reply_ioctl(req, 0, &size, sizeof size);
        return;
    }
    case HIDIOCGRDESC: {
        // The caller's size field does not reach a restricted ioctl (the
        // number says read-only); the whole descriptor is returned.
        hidraw_report_descriptor reply{};
        // Capped at the length of reply.value, so the copy below cannot run past it.
        reply.size = static_cast<__u32>(std::min<std::size_t>(descriptor.size(), HID_MAX_DESCRIPTOR_SIZE));
        std::memcpy(reply.value, descriptor.data(), reply.size);
        // Sends only the filled part, the size field and the descriptor: 54 bytes for a descriptor
        // of 50, and no more than the kernel made room for.
        fuse_reply_ioctl(req, 0, &reply, std::min(outSize, sizeof reply.size + reply.size));
        return;
    }
    default:
        fuse_reply_err(req, ENOTTY);
        return;
    }
}

void FuseHidraw::Server::Poll(fuse_req_t req, fuse_file_info* fi, fuse_pollhandle* ph)
{
    std::lock_guard lock(m_mutex);
    File* file = FileOf(fi);
    if (!file) {
        // `ph` belongs to the server from here on, so it has to be destroyed even when the request
        // fails. It is null when the caller wants no wake-up.
        if (ph)
            fuse_pollhandle_destroy(ph);
        fuse_reply_err(req, EBADF);
        return;
    }
    ++m_nodes[file->node].counts.polls;
    file->pollAfterRead = true;
    // pollAfterRead is part of what WaitUntilReadersDrained waits for.
    m_ringsChanged.notify_all();
    if (ph) {
        // One handle per file is enough, so the newest replaces the last. It is stored and the
        // ring checked under one lock, so a report cannot slip in between unnoticed.
        if (file->pollHandle)
            fuse_pollhandle_destroy(file->pollHandle);
        file->pollHandle = ph;
    }
    unsigned revents = POLLOUT | POLLWRNORM;
    if (!file->ring.empty())
        revents |= POLLIN | POLLRDNORM;
    // Added to the read bits, not in place of them: a dead file with queued reports shows both,
    // and its reader can still drain it.
    if (Dead(*file))
        revents |= POLLERR | POLLHUP;
    fuse_reply_poll(req, revents);
}

// ---- the fixture ----

std::unique_ptr<FuseHidraw> FuseHidraw::Mount(std::vector<Node> nodes, std::string& whyNot)
{
    auto server = std::make_unique<Server>();
    if (!server->Start(std::move(nodes), whyNot))
        return nullptr;
    // The constructor is private, out of reach for std::make_unique.
    return std::unique_ptr<FuseHidraw>(new FuseHidraw(std::move(server)));
}

FuseHidraw::FuseHidraw(std::unique_ptr<Server> server) : m_server(std::move(server)) {}

// Defined here because destroying the unique_ptr needs the complete Server, whose own destructor
// calls Stop.
FuseHidraw::~FuseHidraw() = default;

std::string FuseHidraw::SysfsClassRoot() const
{
    return (m_server->m_root / "sys/class/hidraw").string();
}

std::string FuseHidraw::DeviceRoot() const
{
    return m_server->m_mountPoint.string();
}

std::string FuseHidraw::DevicePath(std::size_t node) const
{
    // `node` is the index given to Mount, not the N: a first node with number 7 is index 0 and
    // ends in "/hidraw7".
    return DeviceRoot() + "/hidraw" + std::to_string(m_server->m_nodes[node].node.number);
}

void FuseHidraw::SetAnswersRawInfo(std::size_t node, bool answers)
{
    std::lock_guard lock(m_server->m_mutex);
    m_server->m_nodes[node].answersRawInfo = answers;
}

// Does nothing on a node already unplugged. The base is called with m_mutex held, so its Unplug
// must not call the input listener on this thread: Deliver would lock the same mutex again.
void FuseHidraw::Unplug(std::size_t node)
{
    Server& server = *m_server;
    std::lock_guard lock(server.m_mutex);
    Server::NodeState& state = server.m_nodes[node];
    if (!state.plugged)
        return;
    // Set before the Wake calls below, which ask Dead whether waiting reads must fail.
    state.plugged = false;
    if (state.node.base)
        state.node.base->Unplug();
    std::error_code error;
    fs::remove(server.ClassEntry(node), error);
    for (auto& [id, file] : server.m_files) {
        if (file.node == node)
            server.Wake(file);
    }
}

void FuseHidraw::Replug(std::size_t node)
{
    Server& server = *m_server;
    std::lock_guard lock(server.m_mutex);
    Server::NodeState& state = server.m_nodes[node];
    if (state.plugged)
        return;
    state.plugged = true;
    // Without this step, files opened before the unplug would come back to life with the device.
    ++state.generation;
    if (state.node.base)
        state.node.base->Replug();
    server.MakeClassEntry(node);
}

FuseHidraw::Counts FuseHidraw::CountsOf(std::size_t node) const
{
    std::lock_guard lock(m_server->m_mutex);
    return m_server->m_nodes[node].counts;
}

FuseHidraw::Counts FuseHidraw::AllCounts() const
{
    std::lock_guard lock(m_server->m_mutex);
    // Adds field by field, so a new counter in Counts has to be added here as well as in Total.
    Counts all;
    for (const Server::NodeState& state : m_server->m_nodes) {
        all.opens += state.counts.opens;
        all.releases += state.counts.releases;
        all.reads += state.counts.reads;
        all.waitedReads += state.counts.waitedReads;
        all.writes += state.counts.writes;
        all.ioctls += state.counts.ioctls;
        all.polls += state.counts.polls;
    }
    return all;
}

void FuseHidraw::ResetCounts()
{
    std::lock_guard lock(m_server->m_mutex);
    // Leaves ringDrops and the open files alone, so `releases` may exceed `opens` after a reset.
    for (Server::NodeState& state : m_server->m_nodes)
        state.counts = {};
}

std::size_t FuseHidraw::OpenFiles(std::size_t node) const
{
    std::lock_guard lock(m_server->m_mutex);
    std::size_t open = 0;
    // Dead files count too, until the program closes them.
    for (const auto& [id, file] : m_server->m_files)
        open += file.node == node ? 1 : 0;
    return open;
}

bool FuseHidraw::WaitForOpenFiles(std::size_t node, std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_server->m_mutex);
    // The test runs with the lock held, and its last result is returned when time runs out. The
    // number must match exactly; more open files than `count` do not satisfy it.
    return m_server->m_ringsChanged.wait_for(lock, timeout, [&] {
        std::size_t open = 0;
        for (const auto& [id, file] : m_server->m_files)
            open += file.node == node ? 1 : 0;
        return open == count;
    });
}

std::size_t FuseHidraw::RingDrops(std::size_t node) const
{
    std::lock_guard lock(m_server->m_mutex);
    return m_server->m_nodes[node].ringDrops;
}

bool FuseHidraw::WaitUntilReadersDrained(std::size_t node, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_server->m_mutex);
    // True at once when the node has no non-blocking file. A file not yet polled counts as not
    // drained, even with an empty ring.
    return m_server->m_ringsChanged.wait_for(lock, timeout, [&] {
        for (const auto& [id, file] : m_server->m_files) {
            if (file.node == node && file.nonBlocking && (!file.ring.empty() || !file.pollAfterRead))
                return false;
        }
        return true;
    });
}

bool FuseHidraw::WaitUntilRingsEmpty(std::size_t node, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_server->m_mutex);
    // Counts blocking files too, so one that received reports and is never read makes this run
    // into the timeout.
    return m_server->m_ringsChanged.wait_for(lock, timeout, [&] {
        for (const auto& [id, file] : m_server->m_files) {
            if (file.node == node && !file.ring.empty())
                return false;
        }
        return true;
    });
}

}  // namespace ombrivote::testing
