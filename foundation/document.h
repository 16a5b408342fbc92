// The document/view layer: a document holds the data of one window family and tells its
// views when it changes; views show it. Plain C++ so that the models can derive from it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file_cuts.h"

class Document;
class CMultiDocTemplate;

// What a command's update handler says about it. `handled` is set by the first handler
// on the route that knows the command; a command nobody handles stays disabled.
struct CmdUI {
  int id = 0;
  bool handled = false;
  bool enabled = false;
  bool checked = false;
  bool radio = false;

  void Enable(bool on = true) { enabled = on; handled = true; }
  void SetCheck(bool on = true) { checked = on; }
  void SetRadio(bool on = true) { checked = on; radio = true; }
};

class View {
 public:
  virtual ~View();
  Document* GetDocument() const { return document_; }
  // Called once when the frame that holds the view is complete.
  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
  // The document changed; `sender` is the view that made the change (or none).
  virtual void OnUpdate(View* sender, long hint) {}
  // Command routing: the view is asked first.
  virtual bool OnCommand(int id) { return false; }
  virtual bool OnUpdateCommand(CmdUI& ui) { return false; }

 private:
  friend class Document;
  Document* document_ = nullptr;
};

class Document {
 public:
  Document() = default;
  virtual ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const std::string& GetTitle() const { return title_; }
  virtual void SetTitle(const std::string& title) { title_ = title; }
  const std::string& GetPathName() const { return path_; }
  // Also makes the title the file's name.
  void SetPathName(const std::string& path);

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  void AddView(View* view);
  void RemoveView(View* view);
  const std::vector<View*>& GetViews() const { return views_; }
  void UpdateAllViews(View* sender, long hint = 0);

  CMultiDocTemplate* GetDocTemplate() const { return template_; }
  void SetDocTemplate(CMultiDocTemplate* t) { template_ = t; }

  // A fresh document without file; false refuses it.
  virtual bool OnNewDocument();
  // Its first frame is on the screen: work that may keep the user waiting (a device
  // check) runs from here, so that the window shows first.
  virtual void OnFrameShown() {}
  // Loads the file; on failure leaves the document as it was and puts the reason in *error.
  virtual bool OnOpenDocument(const std::string& path, std::string* error);
  virtual bool OnSaveDocument(const std::string& path, std::string* error);
  // The entries whose contents the file would keep only in part; each save asks first
  // (ConfirmFileCuts) while there are any.
  virtual FileCuts CutsOnSave() const { return {}; }

  // Asks to save changes: Yes saves (a failed save refuses), No drops them, Cancel refuses.
  virtual bool SaveModified();
  // Whether the frame of this document may close: a busy document refuses and says why,
  // else the user is asked to save changes.
  virtual bool CanCloseFrame();
  // A command of the document is running (it holds a DocumentCommand): the document
  // must not close under it.
  virtual bool IsBusy() const { return life_->commands > 0; }
  // Says that the document cannot close while its command runs, and how to stop it; or,
  // when its command is paused under another document's, whose command it waits for.
  virtual void RefuseCloseWhileBusy() const;
  // The document of the innermost running command when that is another document's and
  // this document's command is paused under it; null otherwise.
  const Document* PausedUnder() const;
  // Saves under the current path, asking for one when there is none.
  bool DoFileSave();
  // Writes the file under `path`; false when it failed (said) or the user chose to keep
  // the document unsaved rather than have the file cut some of it.
  bool DoSave(const std::string& path);
  // Asks for a path and saves there.
  bool DoSaveAs();

  virtual bool OnCommand(int id) { return false; }
  virtual bool OnUpdateCommand(CmdUI& ui) { return false; }

 private:
  friend class DocumentWatch;
  // Outlives the document, so that a command that holds it can tell it has gone.
  struct Life {
    int commands = 0;
    bool alive = true;
  };
  std::shared_ptr<Life> life_ = std::make_shared<Life>();
  std::string title_;
  std::string path_;
  bool modified_ = false;
  std::vector<View*> views_;
  CMultiDocTemplate* template_ = nullptr;
};

// The refusal of a close while a command runs.
std::string BusyCloseText(const std::string& title);
// The refusal of a close while the document's command is paused under a command of the
// document titled `other`: no key of this document stops that one.
std::string PausedCloseText(const std::string& title, const std::string& other);

// Tells a later call (a retry posted to the event loop, the end of a wait) whether the
// document it was made for still exists.
class DocumentWatch {
 public:
  explicit DocumentWatch(const Document* doc) : life_(doc ? doc->life_ : nullptr) {}

  bool Alive() const { return life_ && life_->alive; }

 private:
  friend class DocumentCommand;
  std::shared_ptr<Document::Life> life_;
};

// Holds a document busy for a command's whole run: every wait (on the link, a transfer,
// a dialog) runs the event loop, where the user may try to close the window or the
// program. After each wait the command asks Alive() and stops quietly when the document
// is gone. A null document holds nothing and is never alive. A command the user starts
// (`starts`, one per menu command) from another's wait ends before it: the last one alive
// is the innermost, and those under it are paused.
class DocumentCommand {
 public:
  explicit DocumentCommand(Document* doc, bool starts = false);
  ~DocumentCommand();
  DocumentCommand(const DocumentCommand&) = delete;
  DocumentCommand& operator=(const DocumentCommand&) = delete;

  bool Alive() const { return watch_.Alive(); }
  Document* Get() const { return Alive() ? doc_ : nullptr; }

 private:
  Document* doc_;
  DocumentWatch watch_;
};

// Asks the user where to save a document; empty means cancelled. The UI sets it.
using SavePathChooser = std::function<std::string(Document&)>;
void SetSavePathChooser(SavePathChooser chooser);

// Called after every UpdateAllViews, so that the frames refresh their commands.
void SetDocumentChangedHook(std::function<void(Document&)> hook);
// Called after a document was saved under its (new) path, so that the file joins the
// recent-file list as an opened one does.
void SetDocumentSavedHook(std::function<void(Document&)> hook);

// The first view of `doc` that is a V, or null.
template <typename V>
V* FirstViewOf(const Document& doc) {
  for (View* view : doc.GetViews())
    if (auto* found = dynamic_cast<V*>(view)) return found;
  return nullptr;
}
