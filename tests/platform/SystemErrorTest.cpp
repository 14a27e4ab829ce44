/*
 * Checks how an errno value becomes a program error with a number and a text, and how that error
 * is worded once the failed call and its path are added. Several errno values share one number,
 * and one outside the table keeps its own. Both functions under test have to agree on the number.
 */
#include "platform/SystemError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace zelvaret {
namespace {

TEST(SystemError, EveryErrnoHasOneNumberAndText) {
    struct Case {
        int errorNumber;
        int number;
        std::string text;
    };
    // The message is copied into a string because later strerror calls, such as those in the loop,
    // may overwrite the buffer it returns.
    const std::string unlisted = std::strerror(EMFILE);
    const Case cases[] = {
        {ENOMEM, 7, "Out of memory"},
        {E2BIG, 7, "Out of memory"},
        {EIO, 57, "Device I/O error"},
        {ENOSPC, 61, "Disk full"},
        {EDQUOT, 61, "Disk full"},
        {EFBIG, 61, "Disk full"},
        {EACCES, 75, "Path/File access error"},
        {EPERM, 75, "Path/File access error"},
        {EROFS, 75, "Path/File access error"},
        {EISDIR, 75, "Path/File access error"},
        {EBUSY, 75, "Path/File access error"},
        {ETXTBSY, 75, "Path/File access error"},
        {ENAMETOOLONG, 75, "Path/File access error"},
        {ELOOP, 75, "Path/File access error"},
        {ENOENT, 76, "Path not found"},
        {ENOTDIR, 76, "Path not found"},
        // Anything else is the system's own number and message.
        {EMFILE, EMFILE, unlisted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.errorNumber));
        const ProgramError error = programErrorFor(c.errorNumber);
        EXPECT_EQ(error.number, c.number);
        EXPECT_EQ(error.text, c.text);
        // The call name and path only add to the description; they must not change the number.
        EXPECT_EQ(systemError(c.errorNumber, "open", "/tmp/x").number, c.number);
    }
}

TEST(SystemError, TheDescriptionNamesTheTextTheCallThePathAndTheSystemsMessage) {
    // The path follows the call name after a space, and the system's message follows a colon, all
    // inside one pair of brackets.
    EXPECT_EQ(systemError(EACCES, "rename", "/home/ann/Event.dat").description,
              "Path/File access error (rename /home/ann/Event.dat: " +
                  std::string(std::strerror(EACCES)) + ")");
    // Without a path the call stands alone; an unlisted error's text is the
    // system's message, given once.
    EXPECT_EQ(systemError(EMFILE, "pipe2", "").description,
              std::string(std::strerror(EMFILE)) + " (pipe2)");
}

}  // namespace
}  // namespace zelvaret
