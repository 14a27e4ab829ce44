#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace zelvaret {

class ProcessTable;

// The codes a document start returns, in the numbering of a Windows shell
// open: above 32 is success.
inline constexpr int kDocumentOpened = 42;
inline constexpr int kDocumentFileNotFound = 2;
inline constexpr int kDocumentPathNotFound = 3;
inline constexpr int kDocumentAccessDenied = 5;
inline constexpr int kDocumentOutOfMemory = 8;
inline constexpr int kDocumentNoAssociation = 31;

// True for "scheme:..." texts (http:, mailto:, file:, ...); a one-letter
// scheme is not one, so "c:..." stays a file name.
bool looksLikeUrl(std::string_view text);

// The document as an absolute path: relative names are taken from the
// working directory when one is given, else from our current directory.
std::string documentPath(std::string_view document, std::string_view workingDirectory);

// 0 when the document can be read (or is a directory); else 2, 3 or 5.
int checkDocument(const std::string& path);

// The code for an exit status of xdg-open (0 opened, 1 bad syntax, 2 file
// not found, 3 a tool it needs is missing, 4 nothing can open it, 5 no
// permission); a status of -1 stands for a signal.
int documentCodeForOpenerExit(int status);

// Opens documents and URLs with the user's preferred program through
// xdg-open, started directly (never through a shell). Its verdict comes from
// its exit status; when it is still busy after the wait (the generic opener
// runs the program in the foreground), the document counts as opened and
// xdg-open is left to the process table's reaper.
class DocumentOpener {
  public:
    struct Opened {
        int code = 0;
        pid_t opener = 0;  // the xdg-open process, 0 when none started
    };

    DocumentOpener(ProcessTable& processes, int waitMilliseconds = 2000)
        : processes_(processes), waitMilliseconds_(waitMilliseconds) {}

    Opened open(std::string_view document, std::string_view workingDirectory);

  private:
    ProcessTable& processes_;
    int waitMilliseconds_;
};

}  // namespace zelvaret
