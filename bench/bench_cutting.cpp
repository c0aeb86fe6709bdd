// Cutting generated replies and building the caption lists, per caption (or per track).

#include <benchmark/benchmark.h>

#include <string>

#include "captions/caption_fields.h"
#include "captions/track_list.h"

namespace {

// Builds a timed-text reply with one text element per caption; caption k starts at k*3 plus ".25"
// seconds (k=2 gives "6.25") and lasts 2.5, and its text holds escaped entities and a line break.
std::string TimedTextReply(int captions) {
  std::string reply = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><transcript>";
  for (int k = 0; k < captions; ++k) {
    reply += "<text start=\"" + std::to_string(k * 3) + ".25\" dur=\"2.5\">caption number " + std::to_string(k) +
             " isn&amp;#39;t &amp;quot;short&amp;quot;\nand has two lines</text>";
  }
  return reply + "</transcript>";
}

// Builds a track list with one track per language; only track 0 carries lang_default, and track k
// has lang_code "l"+k.
std::string TrackListReply(int tracks) {
  std::string reply = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><transcript_list docid=\"1\">";
  for (int k = 0; k < tracks; ++k) {
    reply += "<track id=\"" + std::to_string(k) + "\" name=\"\" lang_code=\"l" + std::to_string(k) +
             "\" lang_original=\"Language\" lang_translated=\"Language " + std::to_string(k) + "\"" +
             (k == 0 ? " lang_default=\"true\"" : "") + "/>";
  }
  return reply + "</transcript_list>";
}

void CaptionChain(benchmark::State& state) {
  const int captions = static_cast<int>(state.range(0));
  // The reply is built once, before the timed loop, so only cutting and field building are
  // measured.
  const std::string reply = TimedTextReply(captions);
  for (auto _ : state) {
    const auto fields = captions::CaptionFields(captions::CutCaptionDocument(reply));
    auto timecodes = captions::BuildSubRipTimecodes(fields);
    auto texts = captions::CaptionTexts(fields);
    benchmark::DoNotOptimize(timecodes);
    benchmark::DoNotOptimize(texts);
  }
  // The rate is counted per caption, so runs of different sizes can be compared.
  state.SetItemsProcessed(state.iterations() * captions);
}
BENCHMARK(CaptionChain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void TrackListCutting(benchmark::State& state) {
  const int tracks = static_cast<int>(state.range(0));
  const std::string reply = TrackListReply(tracks);
  for (auto _ : state) {
    // Counts the chunks that read as a track row, so that any track lost while cutting shows up.
    size_t rows = 0;
    for (const auto& chunk : captions::CutTrackList(captions::MarkTrackList(reply))) {
      if (auto row = captions::ReadTrackRow(chunk)) {
        benchmark::DoNotOptimize(captions::RemoveDefaultMarker(row->name));
        ++rows;
      }
    }
    // Every generated track must come back as a row, or the run is marked failed rather than
    // timed.
    if (rows != static_cast<size_t>(tracks)) state.SkipWithError("rows lost");
  }
  state.SetItemsProcessed(state.iterations() * tracks);
}
BENCHMARK(TrackListCutting)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
