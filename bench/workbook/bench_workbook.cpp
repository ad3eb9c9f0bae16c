// Workbook writer benchmark. Fills a workbook with rows of mixed data (see
// bench_data.h) and writes it as xlsx, beside libxlsxwriter's constant_memory
// mode writing the same cells, and writes a smaller table as xls. Every run
// happens in a child process of its own so that peak memory is its own.
//
//   bench_workbook [--rows N] [--xls-rows N] [--out FOLDER] [--no-peer] [--repeat N]
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_data.h"
#include "peer_xlsxwriter.h"
#include "workbook/model/xc12_data_sst.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/workbook_file.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Result {
  double FillSeconds = 0;
  double WriteSeconds = 0;
  double StoreBytes = 0;
  double Cells = 0;
  double PeakMB = 0;
  double CpuSeconds = 0;  // user + system time of the run, all threads
  double FileMB = 0;
  bool Ok = false;
};

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double FileMB(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_size / 1048576.0 : 0;
}

// Runs task in a child; the child's peak resident memory comes from wait4.
Result InChild(const std::function<Result()>& task) {
  int fds[2];
  if (::pipe(fds) != 0) std::exit(2);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    Result r;
    try {
      r = task();
      r.Ok = true;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "error: %s\n", e.what());
    }
    if (::write(fds[1], &r, sizeof r) != sizeof r) _exit(3);
    _exit(0);
  }
  ::close(fds[1]);
  Result r;
  if (::read(fds[0], &r, sizeof r) != sizeof r) r.Ok = false;
  ::close(fds[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  r.PeakMB = usage.ru_maxrss / 1024.0;
  r.CpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
                 usage.ru_stime.tv_usec * 1e-6;
  return r;
}

void Fill(workbook::TXLSWorksheet& sheet, int64_t rows) {
  bench::RowSource source;
  bench::Value values[bench::kColumns];
  char16_t text[64];
  for (int64_t row = 0; row < rows; ++row) {
    source.Row(row, values);
    for (int col = 0; col < bench::kColumns; ++col) {
      const bench::Value& v = values[col];
      if (v.IsText) {
        // The engine hands texts as UTF-16.
        for (size_t i = 0; i < v.Text.size(); ++i) text[i] = static_cast<unsigned char>(v.Text[i]);
        sheet.SetText(col, static_cast<int>(row), std::u16string_view(text, v.Text.size()));
      } else {
        sheet.SetNumber(col, static_cast<int>(row), v.Number);
      }
    }
  }
}

Result Ours(const std::string& path, int64_t rows, bool xls) {
  Result r;
  const auto start = Clock::now();
  workbook::TXLSWorkbook book;
  if (xls) SetWorkbookVersion(book, workbook::xvExcel97);
  book.Sheet(0).SetName(u"Data");
  // As the export's sink does when the row count is known.
  book.SST().Reserve(static_cast<uint32_t>(rows * bench::kTextColumns * 4 / 5));
  Fill(book.Sheet(0), rows);
  r.FillSeconds = Since(start);
  r.StoreBytes = static_cast<double>(book.MemoryBytes());
  r.Cells = static_cast<double>(rows) * bench::kColumns;
  const auto write = Clock::now();
  book.SetFilename(path);
  WriteWorkbookFile(book);
  r.WriteSeconds = Since(write);
  r.FileMB = FileMB(path);
  return r;
}

Result Peer(const std::string& path, int64_t rows) {
  Result r;
  const auto start = Clock::now();
  bench::WriteWithXlsxWriter(path, rows);
  r.WriteSeconds = Since(start);
  r.Cells = static_cast<double>(rows) * bench::kColumns;
  r.FileMB = FileMB(path);
  return r;
}

double Total(const Result& r) {
  return r.FillSeconds + r.WriteSeconds;
}

// The run of median total time among runs (all of them must have succeeded).
Result Median(std::vector<Result> runs) {
  for (const Result& r : runs)
    if (!r.Ok) return r;
  std::sort(runs.begin(), runs.end(),
            [](const Result& a, const Result& b) { return Total(a) < Total(b); });
  return runs[runs.size() / 2];
}

void Print(const char* name, const Result& r, bool store) {
  if (!r.Ok) {
    std::printf("%-28s FAILED\n", name);
    return;
  }
  std::printf(
      "%-28s total %7.2f s (fill %6.2f s, write %6.2f s)  cpu %7.2f s  peak %7.1f MB  file %6.1f "
      "MB",
      name, r.FillSeconds + r.WriteSeconds, r.FillSeconds, r.WriteSeconds, r.CpuSeconds, r.PeakMB,
      r.FileMB);
  if (store) std::printf("  store %5.2f bytes/cell", r.StoreBytes / r.Cells);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  int64_t rows = 1000000;
  int64_t xlsRows = 65535;
  std::string out = "/tmp";
  bool peer = true;
  int repeat = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rows" && i + 1 < argc)
      rows = std::atoll(argv[++i]);
    else if (arg == "--xls-rows" && i + 1 < argc)
      xlsRows = std::atoll(argv[++i]);
    else if (arg == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (arg == "--no-peer")
      peer = false;
    else if (arg == "--repeat" && i + 1 < argc)
      repeat = std::max(1, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr,
                   "usage: %s [--rows N] [--xls-rows N] [--out FOLDER] [--no-peer] [--repeat N]\n",
                   argv[0]);
      return 2;
    }
  }
  std::printf("%lld rows x %d columns (xlsx), %lld rows x %d columns (xls), files in %s\n",
              static_cast<long long>(rows), bench::kColumns, static_cast<long long>(xlsRows),
              bench::kColumns, out.c_str());
  std::fflush(stdout);
  std::filesystem::create_directories(out);

  const std::string oursPath = out + "/bench_ours.xlsx";
  const std::string peerPath = out + "/bench_libxlsxwriter.xlsx";
  const std::string xlsPath = out + "/bench_ours.xls";

  // Each writer runs `repeat` times, the two taking turns at going first, and
  // the run of median time is reported: on a virtual machine the first run
  // after a pause pays for memory the host has taken back, whichever it is.
  std::vector<Result> oursRuns, theirRuns;
  for (int i = 0; i < repeat; ++i) {
    const bool peerFirst = peer && i % 2 == 1;
    if (peerFirst) theirRuns.push_back(InChild([&] { return Peer(peerPath, rows); }));
    oursRuns.push_back(InChild([&] { return Ours(oursPath, rows, false); }));
    if (peer && !peerFirst) theirRuns.push_back(InChild([&] { return Peer(peerPath, rows); }));
  }
  const Result ours = Median(oursRuns);
  Print("tarvelo xlsx", ours, true);
  if (peer) {
    const Result theirs = Median(theirRuns);
    Print("libxlsxwriter constant_mem", theirs, false);
    if (ours.Ok && theirs.Ok)
      std::printf(
          "speed-up over libxlsxwriter (medians of %d runs): %.2fx wall time (goal >= 3x), "
          "%.2fx cpu time\n",
          repeat, Total(theirs) / Total(ours), theirs.CpuSeconds / ours.CpuSeconds);
  }
  std::fflush(stdout);
  const Result xls = InChild([&] { return Ours(xlsPath, xlsRows, true); });
  Print("tarvelo xls", xls, true);
  return ours.Ok && xls.Ok ? 0 : 1;
}
