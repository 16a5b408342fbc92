/*
 * Keeps documents and views linked, runs the save flow and guards a document against closing under
 * a running command. Each side of the document-view link cuts it in its destructor.
 * DocumentCommand counts itself in the document's shared Life record and, when the user started
 * it, joins the g_running stack that PausedUnder reads. Saving goes from SaveModified or
 * DoFileSave through DoSaveAs to DoSave, which calls the derived OnSaveDocument.
 */
#include "foundation/document.h"

#include <algorithm>
#include <exception>

#include "foundation/message_service.h"

namespace {
SavePathChooser g_save_path_chooser;
// The commands the user started that are running, outermost first.
std::vector<const DocumentCommand*> g_running;
std::string NameOf(const std::string& title) { return title.empty() ? std::string("This document") : title; }
std::function<void(Document&)> g_changed_hook;
std::function<void(Document&)> g_saved_hook;
}  // namespace

void SetSavePathChooser(SavePathChooser chooser) { g_save_path_chooser = std::move(chooser); }
void SetDocumentChangedHook(std::function<void(Document&)> hook) { g_changed_hook = std::move(hook); }
void SetDocumentSavedHook(std::function<void(Document&)> hook) { g_saved_hook = std::move(hook); }

View::~View() {
  // Detaches from a document that still exists, so the document's list keeps no dangling view.
  if (document_) document_->RemoveView(this);
}

Document::~Document() {
  // From here on, commands and watches that share life_ see the document as gone. Views are
  // detached so that their own destructors skip RemoveView.
  life_->alive = false;
  for (View* v : views_) v->document_ = nullptr;
}

std::string BusyCloseText(const std::string& title) {
  return NameOf(title) + " cannot be closed while a command is running.\n"
                         "Press Escape or Cancel to stop the command, or wait until it ends; then close again.";
}

std::string PausedCloseText(const std::string& title, const std::string& other) {
  return NameOf(title) + " cannot be closed while its command waits for a command of " +
         (other.empty() ? std::string("another document") : other) +
         " to end.\nClose it again once both commands have ended.";
}

const Document* Document::PausedUnder() const {
  const Document* innermost = nullptr;
  bool mine = false;
  for (const DocumentCommand* c : g_running) {
    const Document* d = c->Get();
    if (!d) continue;
    innermost = d;
    mine = mine || d == this;
  }
  // Example: with commands of A and then B running, A's call returns B because A is paused under
  // B. B's call returns null because B is innermost. Commands whose document is gone are skipped.
  return mine && innermost != this ? innermost : nullptr;
}

void Document::RefuseCloseWhileBusy() const {
  const Document* inner = PausedUnder();
  ShowMessage(inner ? PausedCloseText(title_, inner->GetTitle()) : BusyCloseText(title_), MsgButtons::Ok,
              MsgIcon::Warning);
}

bool Document::CanCloseFrame() {
  if (IsBusy()) {
    RefuseCloseWhileBusy();
    return false;
  }
  return SaveModified();
}

DocumentCommand::DocumentCommand(Document* doc, bool starts) : doc_(doc), watch_(doc) {
  // A null document gives no Life, so the command is neither counted nor stacked.
  if (!watch_.life_) return;
  ++watch_.life_->commands;
  if (starts) g_running.push_back(this);
}

DocumentCommand::~DocumentCommand() {
  if (!watch_.life_) return;
  --watch_.life_->commands;
  g_running.erase(std::remove(g_running.begin(), g_running.end(), this), g_running.end());
}

void Document::SetPathName(const std::string& path) {
  path_ = path;
  auto slash = path.find_last_of('/');
  SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
}

void Document::AddView(View* view) {
  if (view->document_ == this) return;
  if (view->document_) view->document_->RemoveView(view);
  views_.push_back(view);
  view->document_ = this;
}

void Document::RemoveView(View* view) {
  auto it = std::find(views_.begin(), views_.end(), view);
  if (it == views_.end()) return;
  views_.erase(it);
  view->document_ = nullptr;
}

void Document::UpdateAllViews(View* sender, long hint) {
  // A view may close itself while updating, so walk a copy.
  std::vector<View*> views = views_;
  for (View* v : views) {
    // A view that an earlier view's update already removed is skipped.
    if (v != sender && std::find(views_.begin(), views_.end(), v) != views_.end()) v->OnUpdate(sender, hint);
  }
  if (g_changed_hook) g_changed_hook(*this);
}

bool Document::OnNewDocument() {
  path_.clear();
  modified_ = false;
  return true;
}

bool Document::OnOpenDocument(const std::string&, std::string* error) {
  if (error) *error = "This kind of document cannot be opened from a file.";
  return false;
}

bool Document::OnSaveDocument(const std::string&, std::string* error) {
  if (error) *error = "This kind of document cannot be saved to a file.";
  return false;
}

bool Document::SaveModified() {
  if (!modified_) return true;
  std::string name = title_.empty() ? std::string("Untitled") : title_;
  // Any answer other than Cancel or Yes, such as No, drops the changes and lets the close go on.
  switch (ShowMessage("Save changes to " + name + "?", MsgButtons::YesNoCancel, MsgIcon::Warning)) {
    case MsgResult::Cancel: return false;
    case MsgResult::Yes: return DoFileSave();
    default: return true;
  }
}

bool Document::DoFileSave() {
  if (!path_.empty()) return DoSave(path_);
  return DoSaveAs();
}

bool Document::DoSaveAs() {
  std::string path = g_save_path_chooser ? g_save_path_chooser(*this) : std::string();
  // With no chooser set, or an empty choice, nothing is saved and false is returned.
  return !path.empty() && DoSave(path);
}

bool Document::DoSave(const std::string& path) {
  if (!ConfirmFileCuts(CutsOnSave())) return false;
  std::string error;
  bool saved = false;
  try {
    saved = OnSaveDocument(path, &error);
  } catch (const std::exception&) {
    // A thrown exception counts as a failed save and shows the generic message, not the derived
    // class's text.
    error.clear();
  }
  if (!saved) {
    ShowMessage(error.empty() ? "Failed to save document." : error, MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  // The path and title change, and the modified flag clears, only after a successful write.
  SetPathName(path);
  modified_ = false;
  if (g_saved_hook) g_saved_hook(*this);
  return true;
}
