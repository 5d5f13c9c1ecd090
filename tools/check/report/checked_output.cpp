// Draining the buffer with write(2), partial writes and interruptions
// included; after a failure the rest is dropped and the failure kept.
#include "report/checked_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

// Collects stream output in a 64 KiB buffer and hands it to the descriptor when the buffer fills,
// on a flush, in finish() and on destruction. The first write failure stays in failure_, and later
// drains discard their bytes. The stream operations still report success, so a caller learns of a
// failure from finish().
CheckedOutput::CheckedOutput(int descriptor) : descriptor_(descriptor) {
    setp(buffer_, buffer_ + kSize);
}

CheckedOutput::~CheckedOutput() {
    drain();
}

void CheckedOutput::drain() {
    const char* at = pbase();
    const char* end = pptr();
    while (at < end && failure_ == 0) {
        const ssize_t written = ::write(descriptor_, at, static_cast<std::size_t>(end - at));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes sets no errno, so it is recorded as EIO; retrying it could loop
        // forever.
        if (written <= 0) {
            failure_ = written < 0 ? errno : EIO;
            break;
        }
        at += written;
    }
    // Emptied even after a failure, so overflow() and xsputn() find room after each drain.
    setp(buffer_, buffer_ + kSize);
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
    drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize CheckedOutput::xsputn(const char* text, std::streamsize count) {
    std::streamsize done = 0;
    while (done < count) {
        if (pptr() == epptr()) {
            drain();
        }
        const std::streamsize room = epptr() - pptr();
        // With 10 bytes of room and 25 to store, this pass copies 10 and the next starts on a
        // drained buffer.
        const std::streamsize part = count - done < room ? count - done : room;
        std::memcpy(pptr(), text + done, static_cast<std::size_t>(part));
        pbump(static_cast<int>(part));
        done += part;
    }
    return count;
}

int CheckedOutput::sync() {
    drain();
    return 0;
}

int CheckedOutput::finish() {
    drain();
    return failure_;
}
