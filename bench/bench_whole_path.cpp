// The whole path of one download through the real main window: a caption track served over https
// on the loopback, fetched, cut, and written as a SubRip, WebVTT or line-by-line text file.
// Reports the time per caption and the peak memory beside the size of the reply.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/gui/startup.h"
#include "captions/gui/app.h"
#include "main_window/window1.h"
#include "support/gui/caption_replies.h"
#include "support/gui/scripted_ping.h"
#include "support/http_server.h"
#include "support/recording_desktop.h"
#include "support/temp_folder.h"
#include "toolkit/gui/application.h"
#include "toolkit/http_socket.h"

namespace {

using test_support::HttpReply;
using test_support::HttpRequest;

std::string Reply(int captions) {
  std::vector<test_support::Caption> list;
  for (int k = 0; k < captions; ++k) {
    list.push_back({std::to_string(k * 3) + ".25", "2.5",
                    "caption number " + std::to_string(k) + " isn&amp;#39;t &amp;quot;short&amp;quot;\nand has two lines"});
  }
  return test_support::TimedTextReply(list);
}

// Kilobytes of the largest resident set of the program so far.
long MaxResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A "VmRSS" or "VmHWM" line of /proc/self/status, in kilobytes.
long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}

// Starts the peak (VmHWM) again from the current resident set (Linux 4.0 and later), so each run
// shows its own peak; ru_maxrss keeps the largest of the whole program.
void ResetRunPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

enum Form { kSubRip, kWebVTT, kLineByLine };

void WholePath(benchmark::State& state, Form form) {
  const int captions = static_cast<int>(state.range(0));
  const std::string reply = Reply(captions);
  const double replyBytes = static_cast<double>(reply.size());

  class App app;
  _InitFileTypes();
  test_support::RecordingDesktop desktop;
  test_support::TempFolder folder;
  test_support::ScriptedPing ping;
  const auto& identity = test_support::VideoHostIdentity();
  std::ofstream(folder.File("authority.pem")) << identity.certificatePem;
  HTTPSocket::TrustCertificateForTesting(folder.File("authority.pem"));
  test_support::HttpServer server([&reply](const HttpRequest&) { return HttpReply{.body = reply}; }, &identity);
  test_support::ScopedRoute route(hosts::kVideo, server.Port());

  class Window1& window = ::Window1();
  window.Listbox1().DeleteAllRows();
  window.Listbox1().AddRow("English");
  window.Listbox1().Cell(0, 1, "en");
  app.vidCode = "abc";
  window.openBox().Value(false);
  window.lineBox().Value(form == kLineByLine);
  window.timecodeBox().Value(false);
  const std::string path = folder.File(form == kSubRip ? "out.srt" : form == kWebVTT ? "out.vtt" : "out.txt");

  ResetRunPeak();
  const long before = StatusKilobytes("VmRSS");
  for (auto _ : state) {
    desktop.AnswerSaveWith(path);
    switch (form) {
      case kSubRip: window.DoSRT(0); break;
      case kWebVTT: window.DoVTT(0); break;
      case kLineByLine: window.getTranscriptions(0); break;
    }
  }
  const long runPeak = StatusKilobytes("VmHWM");
  if (!desktop.messages.empty()) state.SkipWithError(desktop.messages.front().c_str());
  if (test_support::ReadBytes(path).empty()) state.SkipWithError("nothing was written");

  state.SetItemsProcessed(state.iterations() * captions);
  // Seconds per caption, shown with its unit prefix (u for microseconds).
  state.counters["per_caption"] = benchmark::Counter(static_cast<double>(state.iterations()) * captions,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["reply_MB"] = replyBytes / 1e6;
  state.counters["max_rss_MB"] = static_cast<double>(MaxResidentKilobytes()) / 1024.0;
  // The growth includes the loopback server's own copy of the reply while it sends it.
  state.counters["run_growth_MB"] = static_cast<double>(runPeak - before) / 1024.0;
  state.counters["growth_per_reply_byte"] = static_cast<double>(runPeak - before) * 1024.0 / replyBytes;

  window.Listbox1().DeleteAllRows();
  HTTPSocket::TrustCertificateForTesting("");
}

// One run per size: the peak is reset before each, and the largest reply shows the memory bound.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK_CAPTURE(WholePath, SubRip, kSubRip)->Apply(Sizes);
BENCHMARK_CAPTURE(WholePath, WebVTT, kWebVTT)->Apply(Sizes);
BENCHMARK_CAPTURE(WholePath, LineByLineText, kLineByLine)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  ToolkitRuntime runtime(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
