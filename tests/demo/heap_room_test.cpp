// Memory the demo frees stays with it for the next statement: a block freed and taken again of
// the same size is not faulted in again page by page, whether the allocator would have mapped
// it on its own or carved it from the top of its heap. Each case runs in a child process, for
// the allocator's settings hold for the whole process.
#include <QTest>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HeapRoom.h"

using namespace dravel::demo;

namespace {

constexpr long kPage = 4096;

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// One write on every page of a new block of `bytes`, which is then freed.
void TouchFreshBlock(long bytes) {
  auto* block = static_cast<char*>(std::malloc(bytes));
  volatile char* pages = block;
  for (long at = 0; at < bytes; at += kPage) pages[at] = 1;
  std::free(block);
}

// In a child process that keeps its freed memory: the page faults of the second of two blocks
// of `bytes`; -1 when the child gave no answer.
long FaultsOfSecondBlock(long bytes) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    KeepFreedMemory();
    TouchFreshBlock(bytes);
    const long before = MinorFaults();
    TouchFreshBlock(bytes);
    const long faults = MinorFaults() - before;
    const bool sent = write(channel[1], &faults, sizeof faults) == sizeof faults;
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  long faults = -1;
  if (read(channel[0], &faults, sizeof faults) != sizeof faults) faults = -1;
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return faults;
}

}  // namespace

class HeapRoomTest : public QObject {
  Q_OBJECT
 private slots:
  void freedBlocksServeAgain_data();
  void freedBlocksServeAgain();
};

void HeapRoomTest::freedBlocksServeAgain_data() {
  QTest::addColumn<long>("bytes");
  // Under the size the allocator maps on its own: it comes from the top of the heap, which the
  // allocator gives back once it is free.
  QTest::newRow("8 MB") << 8L * 1024 * 1024;
  // Over it, as the whole text of a statement of a million columns: mapped and unmapped.
  QTest::newRow("48 MB") << 48L * 1024 * 1024;
}

void HeapRoomTest::freedBlocksServeAgain() {
  QFETCH(long, bytes);
  const long faults = FaultsOfSecondBlock(bytes);
  QVERIFY(faults >= 0);
  // Taken from the system again, the block would fault once per page.
  const long pages = bytes / kPage;
  QVERIFY2(faults < pages / 10,
           qPrintable(QString("%1 faults for a block of %2 pages").arg(faults).arg(pages)));
}

int RunHeapRoomTests(int argc, char** argv) {
  HeapRoomTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "heap_room_test.moc"
