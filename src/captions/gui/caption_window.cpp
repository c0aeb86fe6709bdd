#include "captions/gui/caption_window.h"

#include <utility>

#include "captions/caption_fields.h"
#include "captions/gui/app.h"
#include "captions/save_file.h"
#include "captions/timecode.h"
#include "captions/track_list.h"
#include "captions/writers.h"
#include "toolkit/busy.h"
#include "toolkit/desktop_services.h"
#include "toolkit/file_type.h"
#include "toolkit/folder_item.h"
#include "toolkit/http_socket.h"
#include "toolkit/text.h"

namespace {

using SubtitleText = std::string (*)(const std::vector<std::string>& startTimecodes,
                                     const std::vector<std::string>& endTimecodes,
                                     const std::vector<std::string>& captionTexts, const std::string& lineEnd);

// The two subtitle forms differ only in their extension and their cues: the track is fetched, the
// dialog asked, and then the cues are made and saved.
void SaveSubtitles(CaptionWindow& window, std::int64_t row, const std::string& extension, SubtitleText text) {
  std::optional<CaptionFetch> fetch = window.fetchCaptionFields(row);
  if (!fetch) return;
  const captions::SubRipTimecodes timecodes = captions::BuildSubRipTimecodes(fetch->captionFields);
  const std::vector<std::string> captionTexts = captions::CaptionTexts(fetch->captionFields);

  std::optional<FolderItem> file = GetSaveFolderItem("", captions::ProposedFileName(fetch->stem, extension));
  if (!file) return;
  BusyScope busy;  // making the cues belongs to the save: input meanwhile is dropped with the rest
  captions::SaveFile(*file, text(timecodes.start, timecodes.end, captionTexts, EndOfLine.Native()),
                     window.openBox().Value());
}

}  // namespace

void CaptionWindow::PushButton2_Action(PushButton&) {
  const captions::AddressReading reading = captions::ReadAddress(TextField1().Text());
  if (!reading.Accepted()) {
    MsgBox(reading.message);
    return;
  }

  Listbox& languages = Listbox1();
  Listbox& elements = XMLList();
  for (std::int64_t row = languages.ListCount() - 1; row >= 0; --row) {
    languages.RemoveRow(row);
    if (row < elements.ListCount()) elements.RemoveRow(row);
  }

  App().vidCode = reading.identifier;

  HTTPSocket socket;
  TextArea& buffer = TextArea1();
  buffer.Text(socket.Get(captions::TrackListAddress(reading.identifier), captions::kTrackListTimeoutSeconds));
  // A failed request is not a video without captions: say what failed and list nothing.
  if (socket.Failed()) {
    MsgBox(captions::TrackListFailureMessage(socket));
    return;
  }
  buffer.Text(captions::MarkTrackList(buffer.Text()));

  std::vector<std::string> codes;
  std::vector<std::string> names;
  for (const std::string& chunk : captions::CutTrackList(buffer.Text())) {
    // A chunk that names no language is not a track: it would give a row with no code to fetch.
    std::optional<captions::TrackRow> track = captions::ReadTrackRow(chunk);
    if (!track) continue;
    elements.AddRow(track->element);
    codes.push_back(std::move(track->code));
    names.push_back(std::move(track->name));
  }

  for (size_t j = 0; j < codes.size(); ++j) {
    languages.AddRow(names[j]);
    const std::int64_t row = languages.LastIndex();
    languages.Cell(row, 1, codes[j]);
    languages.Cell(row, 0, captions::RemoveDefaultMarker(languages.Cell(row, 0)));
  }

  if (languages.ListCount() == 0) MsgBox(std::string(captions::kNoTracksMessage));
}

std::string CaptionWindow::SecsToTimecode(double seconds) { return captions::SecsToTimecode(seconds); }

std::string CaptionWindow::ReturnTimecodeSRT(double seconds) { return captions::ReturnTimecodeSRT(seconds); }

std::string CaptionWindow::TimecodeToSecs(const std::string& timecode) { return captions::TimecodeToSecs(timecode); }

std::optional<CaptionFetch> CaptionWindow::fetchCaptionFields(std::int64_t row) {
  CaptionFetch fetch;
  fetch.stem = captions::FileNameStem(Listbox1().Cell(row, 0));
  HTTPSocket socket;
  const std::string vidCode = App().vidCode;
  TextArea& buffer = TextArea1();
  buffer.Text("");

  BusyScope busy;  // the cutting too: input during it is dropped with the rest
  {  // the raw reply goes as soon as it is cut: a long track is held once less
    const std::string body =
        socket.Get(captions::CaptionAddress(vidCode, Listbox1().Cell(row, 1)), captions::kCaptionTimeoutSeconds);
    // Only a whole 2xx reply is captions; anything else would be saved as if it were.
    if (socket.Failed()) {
      MsgBox(captions::FetchFailureMessage(fetch.stem, socket));
      return std::nullopt;
    }
    buffer.Text(captions::CutCaptionDocument(body));
  }
  fetch.captionFields = captions::CaptionFields(buffer.Text());
  return fetch;
}

void CaptionWindow::getTranscriptions(std::int64_t row) {
  if (std::optional<CaptionFetch> fetch = fetchCaptionFields(row)) {
    const std::vector<std::string> startTimecodes = captions::PlainStartTimecodes(fetch->captionFields);
    const std::vector<std::string> captionTexts = captions::CaptionTexts(fetch->captionFields);
    TextArea& buffer = TextArea1();
    buffer.Text("");
    buffer.Text(captions::TranscriptText(startTimecodes, captionTexts, lineBox().Value(), timecodeBox().Value()));

    const std::string filter = textFileType ? std::string(*textFileType) : std::string();
    if (std::optional<FolderItem> file = GetSaveFolderItem(filter, captions::ProposedFileName(fetch->stem, ".txt"))) {
      captions::SaveFile(*file, buffer.Text(), openBox().Value());
    }
  }
  TextArea1().Text("");
}

void CaptionWindow::DoSRT(std::int64_t row) { SaveSubtitles(*this, row, ".srt", captions::SubRipText); }

void CaptionWindow::DoVTT(std::int64_t row) { SaveSubtitles(*this, row, ".vtt", captions::WebVTTText); }
