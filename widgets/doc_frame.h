// The frame of a document window: a top-level window with the common toolbar, the
// status bar and the document's view. The frame that last gained the focus is the
// application's main window; closing a frame closes only its document unless that is
// the last one.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QKeySequence>
#include <QMainWindow>
#include <QString>

#include "foundation/document.h"

class CMultiDocTemplate;
class CDocFrame;
class QLabel;
class QMenu;
class QToolBar;

// What the frames need from the application object.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  virtual int GetOpenDocumentCount() = 0;
  // Open configuration documents (the device transfer commands need one).
  virtual int DeviceDocumentCount() = 0;
  // The last frame closes (its document already agreed): close everything, end.
  virtual void CloseAllDocumentsAndExit() = 0;
  virtual bool OnCommand(int id) = 0;
  virtual bool OnUpdateCommand(CmdUI& ui) = 0;
  virtual void BuildMenus(CDocFrame& frame) = 0;
};
void SetFrameHost(FrameHost* host);
FrameHost* GetFrameHost();
// Whether a configuration document is open, as the frames' Read and Dump need.
bool DeviceDocumentOpen();
// Brings every frame's menu and toolbar states up to date: a document that opens or
// closes changes what the other windows may do (Read and Dump of the designers).
void UpdateAllFrameCommands();

class CDocFrame : public QMainWindow {
  Q_OBJECT
 public:
  using ClientFactory = std::function<QWidget*(CDocFrame&)>;

  CDocFrame(CMultiDocTemplate& doc_template, Document& doc);
  ~CDocFrame() override;

  // Every frame that exists, oldest first.
  static std::vector<CDocFrame*> AllFrames();
  // Shows and activates the frames of a document opened without a visible frame.
  static void ShowFramesOf(Document* doc);

  // Builds the bars, the menus and the client area, makes this frame the main window
  // and blanks the two program panes. False when the client could not be made.
  virtual bool LoadFrame();
  // The views' first update, the title, and showing the frame when asked.
  void InitialUpdateFrame(bool make_visible);

  void SetClientFactory(ClientFactory factory) { client_factory_ = std::move(factory); }
  Document* GetActiveDocument() const { return document_; }
  View* GetActiveView() const;
  CMultiDocTemplate& Template() const { return template_; }
  // Registers a widget of the client area as a view of the document.
  void AddView(QWidget* widget, View* view);

  // The action of a command id, made on first use; triggering it routes the command.
  QAction* Action(int id);
  QAction* AddCommand(QMenu* menu, int id, const QString& text, const QKeySequence& key = {});
  // Command routing: active view, document, frame, application.
  bool RouteCommand(int id);
  CmdUI RouteUpdate(int id);
  // Runs every command's update and the status panes.
  void UpdateCommands();
  QLabel* Pane(int id) const;
  QToolBar* ToolBar() const { return toolbar_; }

  // Detaches the views, hides the frame and deletes it later; the document closes with
  // its last view.
  void DestroyFrame();
  // The close of the window (close box, Close command of the window).
  void OnClose();

  // Frame title: "<document title> - Tolvane", or the title the view set.
  void UpdateFrameTitle();
  // A document's title as a window shows it: a file's name, spelled as the file system
  // spells it.
  static QString TitleText(const Document& doc);
  void SetTitleOverride(const QString& title);

 signals:
  void commandsUpdated();

 protected:
  // The menus of the frame: the application's, unless the frame has its own.
  virtual void BuildMenus();
  virtual bool OnCreateClient();
  virtual bool OnCommand(int id);
  virtual bool OnUpdateCommand(CmdUI& ui);
  virtual void OnUpdateStatusPanes();
  void SetPaneText(int id, const QString& text);

  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

  std::vector<std::pair<QWidget*, View*>> views_;

 private:
  void CreateBars();
  // A second frame on a document (the terminal's) comes from another template than the
  // document: the document's own template closes it.
  CMultiDocTemplate& OwningTemplate(Document* doc) const;

  CMultiDocTemplate& template_;
  Document* document_;
  ClientFactory client_factory_;
  QToolBar* toolbar_ = nullptr;
  std::map<int, QAction*> actions_;
  std::map<int, QLabel*> panes_;
  QString title_override_;
  bool destroying_ = false;
  bool close_queued_ = false;  // a close from the window system waits to be answered
};
