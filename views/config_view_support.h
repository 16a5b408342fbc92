// What the folder tree and the code list share: the configuration model behind their
// document, its command link, and the print commands.
#pragma once

#include "config/device_session.h"
#include "views/code_list_printer.h"

class ConfigDocument;
class Document;
class QWidget;
struct CmdUI;

// The configuration model of a document (the program's configuration document is both a
// Document and a ConfigDocument); null for any other document.
ConfigDocument* ConfigModelOf(Document* doc);

// The device session of a document (the program's configuration document is one); null
// for a document without a link.
DeviceSession* DeviceSessionOf(Document* doc);

// The print job of a document: named by its path, or its title without one; the options
// from the settings.
CodeListPrintJob MakeCodeListPrintJob(Document& doc);
// Print, Print Direct and Print Preview of a view of the document; false for other ids.
bool OnPrintCommand(int id, Document& doc, QWidget* parent);
bool OnUpdatePrintCommand(CmdUI& ui);

