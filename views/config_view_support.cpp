#include "views/config_view_support.h"

#include "app/commands.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "config/config_document.h"
#include "views/directory_tree_view.h"
#include "views/param_list_view.h"

namespace {
ProtocolAccessor g_protocol_accessor;
}  // namespace

ConfigDocument* ConfigModelOf(Document* doc) { return dynamic_cast<ConfigDocument*>(doc); }

void SetDocumentProtocolAccessor(ProtocolAccessor accessor) { g_protocol_accessor = std::move(accessor); }

BrenmoorProtocol* DocumentProtocol(Document& doc) { return g_protocol_accessor ? g_protocol_accessor(doc) : nullptr; }

CodeListPrintJob MakeCodeListPrintJob(Document& doc) {
  CodeListPrintJob job;
  job.doc = ConfigModelOf(&doc);
  job.document_name = doc.GetPathName().empty() ? doc.GetTitle() : doc.GetPathName();
  job.options = LoadCodeListPrintOptions();
  return job;
}

bool OnPrintCommand(int id, Document& doc, QWidget* parent) {
  switch (id) {
    case cmd::kFilePrint:
      OnFilePrint(MakeCodeListPrintJob(doc), parent);
      return true;
    case cmd::kFilePrintDirect:
      OnFilePrintDirect(MakeCodeListPrintJob(doc));
      return true;
    case cmd::kFilePrintPreview:
      OnFilePrintPreview(MakeCodeListPrintJob(doc), parent);
      return true;
    default:
      return false;
  }
}

bool OnUpdatePrintCommand(CmdUI& ui) {
  if (ui.id != cmd::kFilePrint && ui.id != cmd::kFilePrintDirect && ui.id != cmd::kFilePrintPreview) return false;
  ui.Enable();
  return true;
}

void RegisterConfigurationPanes() {
  CMainFrame::SetPaneFactories([](CMainFrame&) -> QWidget* { return new CDirectoryTreeView; },
                               [](CMainFrame&) -> QWidget* { return new CParamListView; });
}
