// What the folder tree and the code list share: the configuration model behind their
// document, its command link, and the print commands.
#pragma once

#include <functional>

#include "views/code_list_printer.h"

class BrenmoorProtocol;
class ConfigDocument;
class Document;
class QWidget;
struct CmdUI;

// The configuration model of a document (the program's configuration document is both a
// Document and a ConfigDocument); null for any other document.
ConfigDocument* ConfigModelOf(Document* doc);

// How the code list finds a document's command link for online edits. The device session
// sets it; until then there is none.
using ProtocolAccessor = std::function<BrenmoorProtocol*(Document&)>;
void SetDocumentProtocolAccessor(ProtocolAccessor accessor);
BrenmoorProtocol* DocumentProtocol(Document& doc);

// The print job of a document: named by its path, or its title without one; the options
// from the settings.
CodeListPrintJob MakeCodeListPrintJob(Document& doc);
// Print, Print Direct and Print Preview of a view of the document; false for other ids.
bool OnPrintCommand(int id, Document& doc, QWidget* parent);
bool OnUpdatePrintCommand(CmdUI& ui);

// Puts the folder tree and the code list into every configuration frame made after it.
void RegisterConfigurationPanes();
