/*
 * Keeps, for one document kind, its parsed document string, its two factories and the open
 * documents it owns as raw pointers in documents_. Opening makes and registers a document, builds
 * its frame, then either starts it empty or loads a file. Each failure goes through CloseDocument,
 * which unregisters the document, destroys the frames showing it and deletes it. The destructor
 * and OnLastViewClosed close documents the same way.
 */
#include "widgets/doc_template.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "widgets/doc_frame.h"
#include "foundation/archive.h"
#include "foundation/document.h"
#include "foundation/message_service.h"

DocString ParseDocString(const std::string& text) {
  DocString out;
  std::string* fields[] = {&out.window_title, &out.doc_name,   &out.file_new_name,    &out.filter_name,
                           &out.filter_ext,   &out.reg_file_type_id, &out.reg_file_type_name};
  std::size_t start = 0;
  for (std::string* f : fields) {
    // For "Title\nDoc" the loop fills window_title and doc_name, then start is 10, past the size
    // 9, and the other five fields stay empty; a trailing "\n" gives one more empty field before
    // the loop stops.
    if (start > text.size()) break;
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    *f = text.substr(start, end - start);
    start = end + 1;
  }
  return out;
}

namespace {

// What a failed open tells the user: the reason, and the file's path on a line of its own
// unless the reason names it already; the file may come from a file manager or a second
// start, not from a choice the user just made.
std::string OpenFailureText(const std::string& error, const std::string& path) {
  std::string text = error.empty() ? std::string(kFailedToOpenDocument) : error;
  // Error "Bad header" with path "/d/a.x" gives "Bad header\n/d/a.x"; an error that already quotes
  // the path stays as it is.
  if (text.find(path) == std::string::npos) text += "\n" + path;
  return text;
}

}  // namespace

CMultiDocTemplate::CMultiDocTemplate(int resource_id, const std::string& doc_string, DocumentFactory new_document,
                                     FrameFactory new_frame, bool counted)
    : resource_id_(resource_id),
      strings_(ParseDocString(doc_string)),
      new_document_(std::move(new_document)),
      new_frame_(std::move(new_frame)),
      counted_(counted) {}

CMultiDocTemplate::~CMultiDocTemplate() {
  // Iterates a copy, since CloseDocument erases from documents_.
  std::vector<Document*> docs = documents_;
  for (Document* d : docs) CloseDocument(d);
}

bool CMultiDocTemplate::MatchesExtension(const std::string& path) const {
  const std::string& ext = strings_.filter_ext;
  if (ext.empty() || path.size() < ext.size()) return false;
  // Compares the path's last ext.size() characters without case: with filter_ext ".abc", "X.ABC"
  // matches, and an empty extension matches nothing.
  return std::equal(ext.begin(), ext.end(), path.end() - static_cast<std::ptrdiff_t>(ext.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

void CMultiDocTemplate::SetDefaultTitle(Document& doc) {
  std::string name = strings_.doc_name.empty() ? std::string("Untitled") : strings_.doc_name;
  // The counter belongs to the template and only grows, so titles go "<doc_name>1", "<doc_name>2"
  // even after closes, or "Untitled1" with no document name.
  doc.SetTitle(name + std::to_string(++untitled_count_));
}

CDocFrame* CMultiDocTemplate::CreateNewFrame(Document& doc) {
  CDocFrame* frame = new_frame_ ? new_frame_(*this, doc) : new CDocFrame(*this, doc);
  if (!frame->LoadFrame()) {
    delete frame;
    return nullptr;
  }
  return frame;
}

Document* CMultiDocTemplate::OpenDocumentFile(const std::string& path, bool make_visible) {
  std::unique_ptr<Document> owned = new_document_ ? new_document_() : nullptr;
  if (!owned) return nullptr;  // a template of further frames makes no documents
  Document* doc = owned.get();
  doc->SetDocTemplate(this);
  // Registered before the frame is made, so every failure below can pass it to CloseDocument,
  // which only deletes documents it finds in documents_.
  documents_.push_back(owned.release());
  CDocFrame* frame = CreateNewFrame(*doc);
  if (!frame) {
    ShowMessage("Failed to create empty document.", MsgButtons::Ok, MsgIcon::Error);
    CloseDocument(doc);
    return nullptr;
  }
  if (path.empty()) {
    SetDefaultTitle(*doc);
    if (!doc->OnNewDocument()) {
      CloseDocument(doc);
      return nullptr;
    }
  } else {
    std::string error;
    bool opened = false;
    // A loader that runs out of memory or trips on a file must not take the program down.
    try {
      opened = doc->OnOpenDocument(path, &error);
    } catch (const std::exception&) {
      // The exception's own message is dropped in favour of kUnexpectedFileFormat.
      error = kUnexpectedFileFormat;
    }
    if (!opened) {
      // Closed before the message shows, so nothing of the failed file stays open.
      CloseDocument(doc);
      ShowMessage(OpenFailureText(error, path), MsgButtons::Ok, MsgIcon::Error);
      return nullptr;
    }
    doc->SetPathName(path);
    doc->SetModifiedFlag(false);
  }
  frame->InitialUpdateFrame(make_visible);
  UpdateAllFrameCommands();
  return doc;
}

void CMultiDocTemplate::CloseDocument(Document* doc) {
  auto it = std::find(documents_.begin(), documents_.end(), doc);
  // A document not in documents_, such as one already closed, is ignored.
  if (it == documents_.end()) return;
  documents_.erase(it);
  for (CDocFrame* f : CDocFrame::AllFrames()) {
    if (f->GetActiveDocument() == doc) f->DestroyFrame();
  }
  delete doc;
  UpdateAllFrameCommands();
}

Document* CMultiDocTemplate::OpenDocumentForRead(const std::function<bool(Document& doc)>& start) {
  Document* doc = OpenDocumentFile(std::string(), false);
  if (doc == nullptr) return nullptr;
  if (start(*doc)) return doc;
  CloseDocument(doc);  // nothing when the failed start closed it already
  return nullptr;
}

void CMultiDocTemplate::OnLastViewClosed(Document* doc) { CloseDocument(doc); }

void CPowerDocTemplate::UpdateAllDocuments() {
  // Iterates a copy, so a document closed during an update does not disturb the loop.
  std::vector<Document*> docs = Documents();
  for (Document* d : docs) d->UpdateAllViews(nullptr, 0);
}
