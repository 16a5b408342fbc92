// Command ids of the menus and toolbars. They keep the numbers the program has always
// used, so that help topics and the designers' command tables stay stable.
#pragma once


namespace cmd {
// File
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintDirect = 57608;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kFileMru1 = 57616;  // .. kFileMru1 + 7
inline constexpr int kAppExit = 57665;
inline constexpr int kFileNewReport = 11846;
inline constexpr int kFileNewEquationSet = 11844;
inline constexpr int kFileNewTranslation = 11847;
inline constexpr int kFileNewDatabase = 11866;
inline constexpr int kFileNewDisplay = 155;
// Edit
inline constexpr int kEditClear = 57632;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditFind = 57636;
// Device transfers of every document kind: the configuration document's numbers
inline constexpr int kReadAll = 151;
inline constexpr int kDumpAll = 153;
// Why a designer's Read or Dump cannot run: they talk to the controller of an open
// configuration document.
inline constexpr char kNoConfigurationDocument[] =
    "No configuration document is open. Open or create the configuration document of the Corrant.net controller first.";
// A translation's own options
inline constexpr int kTranslationOptions = 11856;
// View
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kViewSmallIcons = 59408;
inline constexpr int kViewLargeIcons = 59409;
inline constexpr int kViewList = 59410;
inline constexpr int kViewDetails = 59411;
inline constexpr int kViewLineUp = 59412;
inline constexpr int kViewByName = 59413;
// Application
inline constexpr int kAppOptions = 11842;
inline constexpr int kAppAbout = 57664;
inline constexpr int kHelp = 57670;
inline constexpr int kHelpFinder = 57667;
inline constexpr int kContextHelp = 57669;
inline constexpr int kDefaultHelp = 57671;
}  // namespace cmd

// Status bar panes of the document frames.
inline constexpr int ID_INDICATOR_POSITION = 59143;  // connection state, or line and column
inline constexpr int ID_INDICATOR_PORT = 59142;      // port description
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
