/*
 * Reads a statement source whole and converts its line breaks. ReadInput opens the named file, or
 * uses descriptor 0 for "-", rejects directories, then ReadAll drains the descriptor in 64 KiB
 * reads; only a descriptor it opened itself is closed. HasOnlyCrLf, ToCrLf and CrLfToLf are
 * separate passes over a byte string, treating CR and LF as single bytes.
 */
#include "text_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "DVResource.h"

namespace dravel_sql {

namespace {

// Standard input is named as such; a path is quoted after passing through EscapedText.
std::string Describe(const std::string& path) {
  return path == "-" ? "standard input" : "'" + dravel::EscapedText(path) + "'";
}

// The text is cleared first; a regular file's size only presizes the string, and reading runs
// until read returns 0. Reads cut short by a signal (EINTR) are retried; any other failure stores
// errno in err and returns false with the bytes read so far kept.
bool ReadAll(int fd, std::string& text, int& err) {
  text.clear();
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    text.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

bool ReadInput(const std::string& path, std::string& text, std::string& error) {
  int fd = 0;
  if (path != "-") {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = "cannot open " + Describe(path) + ": " + std::strerror(errno);
      return false;
    }
    struct stat st {};
    // Opening a directory read-only can succeed on POSIX systems, so it is caught here and
    // reported with the EISDIR message.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      close(fd);
      error = "cannot read " + Describe(path) + ": " + std::strerror(EISDIR);
      return false;
    }
  }
  int err = 0;
  const bool ok = ReadAll(fd, text, err);
  // Descriptor 0 is standard input and is left open.
  if (fd != 0) close(fd);
  if (!ok) {
    error = "cannot read " + Describe(path) + ": " + std::strerror(err);
    return false;
  }
  return true;
}

// Each CR must be followed by LF, and that LF is skipped; a lone LF, or a CR at the end or before
// any other byte, gives false. Text with no line break at all gives true.
bool HasOnlyCrLf(const std::string& text) {
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 >= n || text[i + 1] != '\n') return false;
      ++i;
    } else if (c == '\n') {
      return false;
    }
  }
  return true;
}

// A CR LF pair becomes one break, not two: "a\r\nb\nc\r" becomes "a\r\nb\r\nc\r\n". The reserve
// allows about one added byte per sixteen.
void ToCrLf(const std::string& text, std::string& out) {
  out.clear();
  out.reserve(text.size() + text.size() / 16 + 2);
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 < n && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
}

// Only the CR of a pair is dropped and lone CRs stay, so "a\r\r\nb" becomes "a\r\nb".
void CrLfToLf(const std::string& text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') continue;
    out += text[i];
  }
}

}  // namespace dravel_sql
