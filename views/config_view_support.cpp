#include "views/config_view_support.h"

#include "foundation/commands.h"
#include "foundation/document.h"
#include "config/config_document.h"
#include "views/directory_tree_view.h"
#include "views/param_list_view.h"

ConfigDocument* ConfigModelOf(Document* doc) { return dynamic_cast<ConfigDocument*>(doc); }

DeviceSession* DeviceSessionOf(Document* doc) { return dynamic_cast<DeviceSession*>(doc); }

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
