/*
 * Links a generic Document to its configuration model and device session by dynamic_cast, and
 * turns the print commands into code-list print jobs run through the shared print-command helpers.
 */
#include "views/config_view_support.h"

#include "foundation/commands.h"
#include "foundation/document.h"
#include "config/config_document.h"
#include "views/directory_tree_view.h"
#include "views/param_list_view.h"
#include "views/text_code_chars.h"
#include "widgets/print_commands.h"

// dynamic_cast gives null for any other document type, so callers must check.
ConfigDocument* ConfigModelOf(Document* doc) { return dynamic_cast<ConfigDocument*>(doc); }

DeviceSession* DeviceSessionOf(Document* doc) { return dynamic_cast<DeviceSession*>(doc); }

CodeListPrintJob MakeCodeListPrintJob(Document& doc) {
  CodeListPrintJob job;
  job.doc = ConfigModelOf(&doc);
  // A document that was never saved has no path, so its title names the job.
  job.document_name = doc.GetPathName().empty() ? doc.GetTitle() : doc.GetPathName();
  job.options = LoadCodeListPrintOptions();
  job.text_char_set = TextCodeCharSet();
  return job;
}

bool OnPrintCommand(int id, Document& doc, QWidget* parent) {
  if (!IsPrintCommand(id)) return false;
  // The job is built once, and the lambda captures it by reference; it stays alive until
  // RunPrintCommand returns.
  const CodeListPrintJob job = MakeCodeListPrintJob(doc);
  return RunPrintCommand(id, parent,
                         [&job](QPainter& painter, QPrinter& printer) { PrintParameterList(painter, printer, job); });
}

bool OnUpdatePrintCommand(CmdUI& ui) { return UpdatePrintCommand(ui); }
