// hidraw nodes served by FUSE, standing in for the kernel in tests and
// benchmarks, backed by simulated bases.
//
// Mount() makes a fresh temporary folder holding
// - a sysfs tree shaped as the real one: sys/class/hidraw/hidrawN links to
//   sys/devices/.../<bus>:<vendor>:<product>.<n>/hidraw/hidrawN, whose HID
//   device folder has `uevent` and `report_descriptor`; both folders have
//   the `subsystem` link (class hidraw, bus hid) that libudev reads, so the
//   tree can also stand in for /sys before a program that uses libudev;
// - a FUSE file system (libfuse3, low-level API) mounted on dev/, whose
//   files hidrawN behave as hidraw nodes:
//   - open read-write, blocking or non-blocking;
//   - each read returns one input report without the report ID byte of an
//     unnumbered report; with none queued a non-blocking read fails with
//     EAGAIN at once and a blocking one waits (direct I/O, not seekable);
//   - each write is one output report beginning with the report ID;
//   - HIDIOCGRAWINFO, HIDIOCGRDESCSIZE and HIDIOCGRDESC (FUSE's restricted
//     ioctl: the kernel sizes the data from the ioctl number);
//   - poll: writable always, readable while a report is queued;
//   - a ring of 63 reports per open file that drops new reports when full,
//     as the kernel's does; every open file gets every report;
//   - unplug: reads return what is queued and then EIO, writes and ioctls
//     ENODEV, poll POLLERR | POLLHUP, new opens ENODEV, and the class entry
//     goes away. Files opened before an unplug stay dead after a replug.
//
// libfuse 3.14 cannot put FOPEN_STREAM into its open reply, so the kernel
// serialises read and write on one open file: a write waits while another
// thread blocks in read on the same open file. The backend never does
// that (its reader waits in poll and reads only what is queued; writes go
// through the other handle), and separate opens do not wait on each other.
//
// Blocking reads are answered when a report arrives or the device goes; a
// signal does not interrupt them. One that has waited BlockingReadLimit
// fails with EIO: a process cannot be killed while it waits on a FUSE
// server of its own, so a program that blocks by mistake must fail its
// test rather than hang it for good. Counts::waitedReads tells whether any
// read had to wait.
//
// Mounting needs /dev/fuse and the right to mount (root, or fusermount3).
#pragma once

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/simulated_base.h"

namespace ombrivote::testing {

class FuseHidraw {
public:
    struct Node {
        unsigned number = 0;           // the N of hidrawN
        std::uint32_t busType = 0x03;  // BUS_USB
        std::uint16_t vendorID = 0;
        std::uint16_t productID = 0;
        std::vector<std::uint8_t> descriptor;
        // Where output reports go and input reports come from; null for a
        // device that sends nothing.
        sim::SimulatedBase* base = nullptr;
        bool opens = true;       // false: opens fail with openError
        int openError = EACCES;  // EACCES: as without rights
        std::string serial;      // HID_UNIQ of the uevent; none when empty
    };

    // Requests that reached the node from the program, by kind: one per
    // system call on an open file (open, close, read, write, ioctl, poll).
    struct Counts {
        std::size_t opens = 0;
        std::size_t releases = 0;
        std::size_t reads = 0;
        std::size_t waitedReads = 0;  // blocking reads that found nothing queued
        std::size_t writes = 0;
        std::size_t ioctls = 0;
        std::size_t polls = 0;
        std::size_t Total() const { return opens + releases + reads + writes + ioctls + polls; }
    };

    // Reports per open file, as the kernel's ring holds them.
    static constexpr std::size_t RingCapacity = 63;
    static constexpr std::chrono::seconds BlockingReadLimit{5};

    // Mounts a file system with `nodes`. Null, and `whyNot` telling why,
    // when FUSE cannot be used on this machine.
    static std::unique_ptr<FuseHidraw> Mount(std::vector<Node> nodes, std::string& whyNot);
    // Unmounts, stops the server thread and removes the temporary folder.
    ~FuseHidraw();
    FuseHidraw(const FuseHidraw&) = delete;
    FuseHidraw& operator=(const FuseHidraw&) = delete;

    // The roots to hand to the backend.
    std::string SysfsClassRoot() const;
    std::string DeviceRoot() const;
    std::string DevicePath(std::size_t node) const;

    // Faults: the node's HIDIOCGRAWINFO fails with EIO while `answers` is false.
    void SetAnswersRawInfo(std::size_t node, bool answers);
    // The device goes away (its base too) and comes back.
    void Unplug(std::size_t node);
    void Replug(std::size_t node);

    // ---- what a test looks at ----
    Counts CountsOf(std::size_t node) const;
    Counts AllCounts() const;
    void ResetCounts();
    // Files of the node open now. The kernel sends a close to the server
    // after close() has returned, so right after closing, use
    // WaitForOpenFiles.
    std::size_t OpenFiles(std::size_t node) const;
    // Waits until the node has `count` open files; false when `timeout`
    // passes first.
    bool WaitForOpenFiles(std::size_t node, std::size_t count, std::chrono::milliseconds timeout) const;
    // Reports dropped by full rings of the node's files.
    std::size_t RingDrops(std::size_t node) const;
    // Waits until every file of the node opened non-blocking (the read
    // handles) has an empty ring and is being polled again, so its reader
    // has dealt with every report read; false when `timeout` passes first.
    // Files opened blocking, such as the write handle, are not read, keep
    // their rings full and are not waited for.
    bool WaitUntilReadersDrained(std::size_t node, std::chrono::milliseconds timeout) const;
    // Waits until every open file of the node, however opened, has read
    // all that was delivered to it; false when `timeout` passes first.
    bool WaitUntilRingsEmpty(std::size_t node, std::chrono::milliseconds timeout) const;

    class Server;

private:
    explicit FuseHidraw(std::unique_ptr<Server> server);
    std::unique_ptr<Server> m_server;
};

// Whether /dev/fuse can be opened here; `whyNot` says why not.
bool FuseAvailable(std::string& whyNot);

}  // namespace ombrivote::testing
