// Document templates: one per document kind, with its document string (window title,
// document name, file type, filter, extension, registry ids), the factory of its
// documents and the factory of the frame that shows them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDocFrame;
class Document;

struct DocString {
  std::string window_title;
  std::string doc_name;
  std::string file_new_name;
  std::string filter_name;
  std::string filter_ext;
  std::string reg_file_type_id;
  std::string reg_file_type_name;
};
inline constexpr const char kFailedToOpenDocument[] = "Failed to open document.";

// Splits the newline-separated document string; missing fields stay empty.
DocString ParseDocString(const std::string& text);

class CMultiDocTemplate {
 public:
  using DocumentFactory = std::function<std::unique_ptr<Document>()>;
  using FrameFactory = std::function<CDocFrame*(CMultiDocTemplate&, Document&)>;

  // `counted`: whether its documents count among the open documents (the terminal's do not).
  CMultiDocTemplate(int resource_id, const std::string& doc_string, DocumentFactory new_document,
                    FrameFactory new_frame, bool counted = true);
  virtual ~CMultiDocTemplate();
  CMultiDocTemplate(const CMultiDocTemplate&) = delete;
  CMultiDocTemplate& operator=(const CMultiDocTemplate&) = delete;

  int ResourceId() const { return resource_id_; }
  const DocString& Strings() const { return strings_; }
  bool Counted() const { return counted_; }
  const std::vector<Document*>& Documents() const { return documents_; }

  // Empty path: a new document ("<document name><n>"). Otherwise the file is loaded and
  // a failure is shown and leaves nothing open. The frame is shown when `make_visible`.
  Document* OpenDocumentFile(const std::string& path, bool make_visible = true);
  // A new document for a read from the controller: opened unseen and handed to `start`,
  // which starts the read that fills it (and shows it once it has arrived). When `start`
  // says the read did not start, the document is closed again. The document, or null.
  Document* OpenDocumentForRead(const std::function<bool(Document& doc)>& start);
  // A further frame on an open document.
  CDocFrame* CreateNewFrame(Document& doc);
  // Whether `path` has this template's extension (case does not matter).
  bool MatchesExtension(const std::string& path) const;
  // Closes every frame of the document and deletes it.
  void CloseDocument(Document* doc);
  // Called when a document's last view has gone.
  void OnLastViewClosed(Document* doc);

 private:
  void SetDefaultTitle(Document& doc);

  int resource_id_;
  DocString strings_;
  DocumentFactory new_document_;
  FrameFactory new_frame_;
  bool counted_;
  int untitled_count_ = 0;
  std::vector<Document*> documents_;
};

class CPowerDocTemplate : public CMultiDocTemplate {
 public:
  using CMultiDocTemplate::CMultiDocTemplate;
  // Every open document of the template updates all its views, with no hint.
  void UpdateAllDocuments();
};
