// A word search over a long caption track served from a loopback https host, through the real main
// window, until the results window has shown its rows.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <fstream>
#include <string>
#include <vector>

#include "captions/gui/app.h"
#include "captions/hosts.h"
#include "main_window/window1.h"
#include "support/gui/caption_replies.h"
#include "support/gui/scripted_ping.h"
#include "support/recording_desktop.h"
#include "support/temp_folder.h"
#include "toolkit/gui/application.h"
#include "toolkit/http_socket.h"
#include "word_search/gui/search_win.h"

namespace {

// Every other caption holds the term.
std::string Reply(int captions) {
  std::vector<test_support::Caption> list;
  list.reserve(static_cast<std::size_t>(captions));
  for (int k = 0; k < captions; ++k) {
    list.push_back({std::to_string(k * 2) + ".25", "1.5",
                    "caption " + std::to_string(k) + (k % 2 == 0 ? " holds the needle" : " holds nothing")});
  }
  return test_support::TimedTextReply(list);
}

void WordSearchFillsTheResultsWindow(benchmark::State& state) {
  const int captions = static_cast<int>(state.range(0));
  const std::string reply = Reply(captions);
  test_support::HttpServer server(
      [&reply](const test_support::HttpRequest&) { return test_support::HttpReply{.body = reply}; },
      &test_support::VideoHostIdentity());
  test_support::ScopedRoute route(hosts::kVideo, server.Port());
  test_support::TempFolder folder;
  std::ofstream(folder.File("authority.pem")) << test_support::VideoHostIdentity().certificatePem;
  HTTPSocket::TrustCertificateForTesting(folder.File("authority.pem"));
  test_support::ScriptedPing probe;
  test_support::RecordingDesktop desktop;
  class App app;
  class Window1& window = Window1();
  window.TextField1().Text("https://www.youtube.com/watch?v=bench");
  app.vidCode = "bench";
  window.Listbox1().AddRow("English");
  window.Listbox1().Cell(0, 1, "en");
  window.Listbox1().Selected(0, true);
  window.searchField().Text("needle");

  std::int64_t rows = 0;
  for (auto _ : state) {
    window.PushButton3_Action(window.PushButton3());
    Listbox& list = SearchWin().resultsList();
    QCoreApplication::processEvents();  // the view takes in the new rows and paints
    rows = list.ListCount();
    state.PauseTiming();
    SearchWin().Close();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["hits"] = static_cast<double>(rows);
  state.counters["captions"] = static_cast<double>(captions);
  if (rows != captions / 2 || !desktop.messages.empty()) state.SkipWithError("the search did not find every hit");
  HTTPSocket::TrustCertificateForTesting("");
  window.Listbox1().DeleteAllRows();
}
BENCHMARK(WordSearchFillsTheResultsWindow)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  ToolkitRuntime runtime(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The main window would end the program when closed; the runtime discards it with the rest.
  return 0;
}
