#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <string_view>

#include "net/dispatch.h"

namespace quenro {

struct ServerOptions {
    static constexpr size_t kibibyte = 1024;
    static constexpr size_t mebibyte = 1024 * kibibyte;

    unsigned event_threads = 0;  // 0 is one for each processor.
    // Beyond it, a connection that waits for a whole request is closed to make room for a new client, of the client
    // that holds most if it holds more than one, else the one that has waited longest; when none waits, further
    // clients wait to be accepted, and are answered 503 once that has lasted a second. Each connection holds a file,
    // its socket: the caller keeps this, and the two below, within the process's limit on open files.
    size_t connection_limit = std::numeric_limits<size_t>::max();
    // The files of bodies that may wait on disk at once beside the connections' sockets, sockets and files together
    // no more than the two limits; a body for which there is no room waits in memory.
    size_t spooled_body_limit = std::numeric_limits<size_t>::max();
    // Refused clients whose connections stay open at once, each until it has hung up or a few seconds have passed,
    // so that the answer reaches it; the others are closed as soon as they are answered.
    size_t lingering_refusal_limit = 32;
    // For the connections of one client, which is what `client_network` makes of its address: loopback is one
    // machine, an IPv6 client its /64. Beyond it, the client's new connections are closed at once.
    size_t address_connection_limit = 1024;

    size_t head_limit = 64 * kibibyte;  // 431 beyond it.
    size_t body_limit = 80 * mebibyte;  // 413 beyond it.
    // For all requests that are arriving or being handled and all answers that are leaving, together; 503 beyond it.
    // A body counts as it arrives, also one that its client waits to be told to send, and whole once half of its
    // announced length has come. A quarter is kept for small ones.
    size_t memory_limit = 512 * mebibyte;
    // The most of it that the requests and answers of one client may hold: room for the largest body and a few
    // answers. Four clients that fill theirs still leave room for others' large requests.
    size_t address_memory_limit = 88 * mebibyte;
    // A body larger than a small buffer waits on disk until it has all come, so that clients who send theirs slowly
    // hold little memory; it is read in whole for its handler, and counts against the memory then. Its file lies in
    // this folder, or in the system's when it is empty, and has no name there. A connection has one such file at a
    // time, whatever the number of its bodies. Where no file can be made, or the disk is full, a body is held in
    // memory.
    std::filesystem::path spool_folder;
    // For all bodies on disk, and those of one client, counted like memory.
    size_t spool_limit = size_t{4} * 1024 * mebibyte;
    size_t address_spool_limit = 160 * mebibyte;

    // For a whole request head, and for each pause while a body arrives or an answer leaves.
    std::chrono::milliseconds stall_limit = std::chrono::seconds(60);
    // After the grace, a body must keep coming and an answer must keep being read at this pace, in bytes a second,
    // over the last `stall_limit`, so that a connection may pause for as long as that; 0 asks no pace.
    size_t least_body_rate = 240;
    std::chrono::milliseconds body_grace = std::chrono::seconds(5);
    // Between the requests of one connection.
    std::chrono::milliseconds idle_limit = std::chrono::seconds(75);
    // How long `stop` lets running handlers answer.
    std::chrono::milliseconds stop_grace = std::chrono::seconds(1);

    // Whether a peer's connections carry many clients' requests, as our own proxy's do: its address is then held to
    // no share of its own. None is, when this is empty.
    std::function<bool(std::string_view peer_address)> speaks_for_many;
    // Asked on an event thread, where it must never wait, about a request whose client waits to be told to send its
    // body: an answer refuses it before the body is sent.
    HeadRefusal refuse_head;
};

}  // namespace quenro
