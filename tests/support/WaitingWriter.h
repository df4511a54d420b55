#pragma once

#include <atomic>
#include <string>
#include <sys/types.h>
#include <thread>

// A writer that waits, on a thread of its own, for a reader of the FIFO at `path`: any open of
// the FIFO for reading lets it through, even one that does not wait and closes at once. So a test
// can tell that a program never opened a FIFO, not only that it did not hang on it.
class WaitingWriter
{
public:
    explicit WaitingWriter(std::string path); // returns once the writer waits in its open
    ~WaitingWriter();                         // lets the writer through and joins it
    WaitingWriter(const WaitingWriter&) = delete;
    WaitingWriter& operator=(const WaitingWriter&) = delete;

    bool waiting() const;
    // Whether someone opened the FIFO to read it; gives a writer let through time to get going.
    bool letThrough() const;

private:
    std::string path_;
    std::atomic<pid_t> task_{0};
    std::atomic<bool> through_{false};
    std::thread thread_;
};
