/*
 * Numbers the GUI toolkit's built-in texts and finds them in both directions. One constant table
 * holds each text with its identifier, toolkit context and English source; ResourceStringId goes
 * from context and source to the identifier through a hash built on first use, and
 * LoadResourceString goes from an identifier to the text by scanning a module's rows.
 * ToolkitResources wraps the same table as a module, so a record naming that module and an
 * identifier loads the English text. The table is constant and the other state is built on demand,
 * so the functions can be called in any order.
 */
#include "i18n/ResourceStrings.h"

#include <QByteArray>
#include <QHash>

namespace {

// Each pair of context and source occurs once, since ResourceStringId maps a pair to one
// identifier; of a repeated pair only the later row would count. The reverse is allowed: 65100 to
// 65106 stand twice, for QLineEdit and QWidgetTextControl, with the same source in both rows
// because LoadResourceString takes the first one it meets. The source is matched byte for byte, so
// the & marks, the %1 places, the line breaks and the space at the end of "Show " belong to it.
// The braces refuse a constant identifier above 65535 at compile time.
constexpr ResourceString kStrings[] = {
    // Standard buttons of message boxes, button boxes and dialogs
    {65001, "SOKButton", "QPlatformTheme", "OK"},
    {65002, "SSaveButton", "QPlatformTheme", "Save"},
    {65003, "SSaveAllButton", "QPlatformTheme", "Save All"},
    {65004, "SOpenButton", "QPlatformTheme", "Open"},
    {65005, "SYesButton", "QPlatformTheme", "&Yes"},
    {65006, "SYesToAllButton", "QPlatformTheme", "Yes to &All"},
    {65007, "SNoButton", "QPlatformTheme", "&No"},
    {65008, "SNoToAllButton", "QPlatformTheme", "N&o to All"},
    {65009, "SAbortButton", "QPlatformTheme", "Abort"},
    {65010, "SRetryButton", "QPlatformTheme", "Retry"},
    {65011, "SIgnoreButton", "QPlatformTheme", "Ignore"},
    {65012, "SCloseButton", "QPlatformTheme", "Close"},
    {65013, "SCancelButton", "QPlatformTheme", "Cancel"},
    {65014, "SDiscardButton", "QPlatformTheme", "Discard"},
    {65015, "SHelpButton", "QPlatformTheme", "Help"},
    {65016, "SApplyButton", "QPlatformTheme", "Apply"},
    {65017, "SResetButton", "QPlatformTheme", "Reset"},
    {65018, "SRestoreDefaultsButton", "QPlatformTheme", "Restore Defaults"},
    // The same buttons as the GNOME desktop names them
    {65030, "SOKButtonAccel", "QGnomeTheme", "&OK"},
    {65031, "SSaveButtonAccel", "QGnomeTheme", "&Save"},
    {65032, "SCancelButtonAccel", "QGnomeTheme", "&Cancel"},
    {65033, "SCloseButtonAccel", "QGnomeTheme", "&Close"},
    {65034, "SCloseWithoutSavingButton", "QGnomeTheme", "Close without Saving"},
    // Message box and progress dialog
    {65050, "SMsgShowDetails", "QMessageBox", "Show Details..."},
    {65051, "SMsgHideDetails", "QMessageBox", "Hide Details..."},
    {65052, "SProgressCancel", "QProgressDialog", "Cancel"},
    // Context menu of edit lines, memos and text views
    {65100, "SEditUndo", "QLineEdit", "&Undo"},
    {65100, "SEditUndo", "QWidgetTextControl", "&Undo"},
    {65101, "SEditRedo", "QLineEdit", "&Redo"},
    {65101, "SEditRedo", "QWidgetTextControl", "&Redo"},
    {65102, "SEditCut", "QLineEdit", "Cu&t"},
    {65102, "SEditCut", "QWidgetTextControl", "Cu&t"},
    {65103, "SEditCopy", "QLineEdit", "&Copy"},
    {65103, "SEditCopy", "QWidgetTextControl", "&Copy"},
    {65104, "SEditPaste", "QLineEdit", "&Paste"},
    {65104, "SEditPaste", "QWidgetTextControl", "&Paste"},
    {65105, "SEditDelete", "QLineEdit", "Delete"},
    {65105, "SEditDelete", "QWidgetTextControl", "Delete"},
    {65106, "SEditSelectAll", "QLineEdit", "Select All"},
    {65106, "SEditSelectAll", "QWidgetTextControl", "Select All"},
    {65107, "SEditCopyLink", "QWidgetTextControl", "Copy &Link Location"},
    // Context menu of spin edits
    {65120, "SSpinSelectAll", "QAbstractSpinBox", "&Select All"},
    {65121, "SSpinStepUp", "QAbstractSpinBox", "&Step up"},
    {65122, "SSpinStepDown", "QAbstractSpinBox", "Step &down"},
    // Context menu of scroll bars
    {65140, "SScrollHere", "QScrollBar", "Scroll here"},
    {65141, "SScrollLeftEdge", "QScrollBar", "Left edge"},
    {65142, "SScrollTop", "QScrollBar", "Top"},
    {65143, "SScrollRightEdge", "QScrollBar", "Right edge"},
    {65144, "SScrollBottom", "QScrollBar", "Bottom"},
    {65145, "SScrollPageLeft", "QScrollBar", "Page left"},
    {65146, "SScrollPageUp", "QScrollBar", "Page up"},
    {65147, "SScrollPageRight", "QScrollBar", "Page right"},
    {65148, "SScrollPageDown", "QScrollBar", "Page down"},
    {65149, "SScrollLeft", "QScrollBar", "Scroll left"},
    {65150, "SScrollUp", "QScrollBar", "Scroll up"},
    {65151, "SScrollRight", "QScrollBar", "Scroll right"},
    {65152, "SScrollDown", "QScrollBar", "Scroll down"},
    // Key names in menu shortcuts (the modifier and function-key names stay as on the keyboard)
    {65200, "SmkcCtrl", "QShortcut", "Ctrl"},
    {65201, "SmkcShift", "QShortcut", "Shift"},
    {65202, "SmkcAlt", "QShortcut", "Alt"},
    {65203, "SmkcMeta", "QShortcut", "Meta"},
    {65204, "SmkcDel", "QShortcut", "Del"},
    {65205, "SmkcIns", "QShortcut", "Ins"},
    {65206, "SmkcEsc", "QShortcut", "Esc"},
    {65207, "SmkcEnter", "QShortcut", "Enter"},
    {65208, "SmkcReturn", "QShortcut", "Return"},
    {65209, "SmkcTab", "QShortcut", "Tab"},
    {65210, "SmkcBkSp", "QShortcut", "Backspace"},
    {65211, "SmkcSpace", "QShortcut", "Space"},
    {65212, "SmkcHome", "QShortcut", "Home"},
    {65213, "SmkcEnd", "QShortcut", "End"},
    {65214, "SmkcPgUp", "QShortcut", "PgUp"},
    {65215, "SmkcPgDn", "QShortcut", "PgDown"},
    {65216, "SmkcLeft", "QShortcut", "Left"},
    {65217, "SmkcRight", "QShortcut", "Right"},
    {65218, "SmkcUp", "QShortcut", "Up"},
    {65219, "SmkcDown", "QShortcut", "Down"},
    // The file dialog
    {65300, "SFdLookIn", "QFileDialog", "Look in:"},
    {65301, "SFdBack", "QFileDialog", "Back"},
    {65302, "SFdGoBack", "QFileDialog", "Go back"},
    {65303, "SFdForward", "QFileDialog", "Forward"},
    {65304, "SFdGoForward", "QFileDialog", "Go forward"},
    {65305, "SFdParentDirectory", "QFileDialog", "Parent Directory"},
    {65306, "SFdGoToParent", "QFileDialog", "Go to the parent directory"},
    {65307, "SFdCreateNewFolder", "QFileDialog", "Create New Folder"},
    {65308, "SFdCreateANewFolder", "QFileDialog", "Create a New Folder"},
    {65309, "SFdListView", "QFileDialog", "List View"},
    {65310, "SFdListViewHint", "QFileDialog", "Change to list view mode"},
    {65311, "SFdDetailView", "QFileDialog", "Detail View"},
    {65312, "SFdDetailViewHint", "QFileDialog", "Change to detail view mode"},
    {65313, "SFdSidebar", "QFileDialog", "Sidebar"},
    {65314, "SFdSidebarHint", "QFileDialog", "List of places and bookmarks"},
    {65315, "SFdFiles", "QFileDialog", "Files"},
    {65316, "SFdFilesOfType", "QFileDialog", "Files of type:"},
    {65317, "SFdFileName", "QFileDialog", "File &name:"},
    {65318, "SFdDirectory", "QFileDialog", "Directory:"},
    {65319, "SFdOpenAccept", "QFileDialog", "&Open"},
    {65320, "SFdSaveAccept", "QFileDialog", "&Save"},
    {65321, "SFdChooseAccept", "QFileDialog", "&Choose"},
    {65322, "SFdOpenTitle", "QFileDialog", "Open"},
    {65323, "SFdSaveAsTitle", "QFileDialog", "Save As"},
    {65324, "SFdFindDirectoryTitle", "QFileDialog", "Find Directory"},
    {65325, "SFdAllFilesFilter", "QFileDialog", "All Files (*)"},
    {65326, "SFdAllFilesFilterLower", "QFileDialog", "All files (*)"},
    {65327, "SFdDirectoriesFilter", "QFileDialog", "Directories"},
    {65328, "SFdRename", "QFileDialog", "&Rename"},
    {65329, "SFdDelete", "QFileDialog", "&Delete"},
    {65330, "SFdShowHidden", "QFileDialog", "Show &hidden files"},
    {65331, "SFdNewFolderAction", "QFileDialog", "&New Folder"},
    {65332, "SFdNewFolderName", "QFileDialog", "New Folder"},
    {65333, "SFdRecentPlaces", "QFileDialog", "Recent Places"},
    {65334, "SFdRemovePlace", "QFileDialog", "Remove"},
    {65335, "SFdDeleteTitle", "QFileDialog", "Delete"},
    {65336, "SFdConfirmDelete", "QFileDialog", "Are you sure you want to delete '%1'?"},
    {65337, "SFdWriteProtected", "QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?"},
    {65338, "SFdCannotDeleteDirectory", "QFileDialog", "Could not delete directory."},
    {65339, "SFdConfirmReplace", "QFileDialog", "%1 already exists.\nDo you want to replace it?"},
    {65340, "SFdFileNotFound", "QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given."},
    {65341, "SFdDirectoryNotFound", "QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given."},
    {65342, "SFdShowColumn", "QFileDialog", "Show "},
    // Columns and names of the file list
    {65360, "SFsName", "QFileSystemModel", "Name"},
    {65361, "SFsSize", "QFileSystemModel", "Size"},
    {65362, "SFsType", "QFileSystemModel", "Type"},
    {65363, "SFsDateModified", "QFileSystemModel", "Date Modified"},
    {65364, "SFsComputer", "QFileSystemModel", "Computer"},
    {65365, "SFsMyComputer", "QFileSystemModel", "My Computer"},
    {65370, "SFiDrive", "QAbstractFileIconProvider", "Drive"},
    {65371, "SFiFolder", "QAbstractFileIconProvider", "Folder"},
    {65372, "SFiFileFolder", "QAbstractFileIconProvider", "File Folder"},
    {65373, "SFiFile", "QAbstractFileIconProvider", "File"},
    {65374, "SFiShortcut", "QAbstractFileIconProvider", "Shortcut"},
    {65375, "SFiUnknown", "QAbstractFileIconProvider", "Unknown"},
    // Texts that screen readers get: the tab bar's scroll buttons, drop-down lists, actions
    {65400, "SAccTabScrollLeft", "QTabBar", "Scroll Left"},
    {65401, "SAccTabScrollRight", "QTabBar", "Scroll Right"},
    {65402, "SAccComboPopup", "QComboBox", "Open the combo box selection popup"},
    {65410, "SAccPress", "QAccessibleActionInterface", "Press"},
    {65411, "SAccPressHint", "QAccessibleActionInterface", "Triggers the action"},
    {65412, "SAccIncrease", "QAccessibleActionInterface", "Increase"},
    {65413, "SAccIncreaseHint", "QAccessibleActionInterface", "Increase the value"},
    {65414, "SAccDecrease", "QAccessibleActionInterface", "Decrease"},
    {65415, "SAccDecreaseHint", "QAccessibleActionInterface", "Decrease the value"},
    {65416, "SAccShowMenu", "QAccessibleActionInterface", "ShowMenu"},
    {65417, "SAccShowMenuHint", "QAccessibleActionInterface", "Shows the menu"},
    {65418, "SAccSetFocus", "QAccessibleActionInterface", "SetFocus"},
    {65419, "SAccSetFocusHint", "QAccessibleActionInterface", "Sets the focus"},
    {65420, "SAccToggle", "QAccessibleActionInterface", "Toggle"},
    {65421, "SAccToggleHint", "QAccessibleActionInterface", "Toggles the state"},
};

// Joins context and source into one hash key with a zero byte between them. Neither C string can
// contain that byte, so different pairs never give the same key; without it "ab" with "c" and "a"
// with "bc" would both be "abc". "QShortcut" with "Tab" becomes 9 + 1 + 3 = 13 bytes. The hash and
// the query must both build their keys here, or no lookup would match.
QByteArray lookupKey(const char* context, const char* source) {
    // A null context counts as an empty one, and so does a null source below. No row has either of
    // them empty, so such a query ends as not found.
    QByteArray key(context ? context : "");
    key += '\0';
    key += source ? source : "";
    return key;
}

}  // namespace

// The view points into static storage, so it stays valid for the whole run. Its size counts rows,
// not identifiers, because most edit menu texts stand twice.
std::span<const ResourceString> ResourceStrings() { return kStrings; }

// Matches exactly and with regard to case: under QFileDialog "All Files (*)" gives 65325 but "All
// files (*)" gives 65326. The context counts as well, so "Cancel" is 65013 under QPlatformTheme
// and 65052 under QProgressDialog. A pair outside the table gives nullopt, which
// TbsCorePolyglot::translate takes as a text to leave to Qt.
std::optional<quint16> ResourceStringId(const char* context, const char* source) {
    // Built once, on the first call. C++ makes other threads wait until a local static is ready,
    // and afterwards the hash is const and only read, so lookups need no lock. translate comes
    // here for each text it is asked for, which is why the table is not scanned each time.
    static const QHash<QByteArray, quint16> index = [] {
        QHash<QByteArray, quint16> map;
        for (const ResourceString& s : kStrings)
            map.insert(lookupKey(s.context, s.source), s.id);
        return map;
    }();
    auto it = index.constFind(lookupKey(context, source));
    if (it == index.constEnd())
        return std::nullopt;
    return *it;
}

// The module is a local static over a static table, so its address stays valid and can be kept in
// TResStringRec::Module for the whole run.
const ResourceModule& ToolkitResources() {
    static const ResourceModule module{kStrings};
    return module;
}

// Returns the first row with the identifier, so the rows need no order. The limit leaves one place
// for the terminator of a fixed buffer: 65004 with bufferSize 4 gives "Ope", and 1024 lets 1023
// characters through. The cut comes after decoding from UTF-8, so it counts QString's 16-bit
// units, not bytes.
QString LoadResourceString(const ResourceModule& module, quint16 id, int bufferSize) {
    // Has to come before the cut: bufferSize 0 would lead to left(-1), and QString::left returns
    // the whole string for a negative length instead of none.
    if (bufferSize <= 0)
        return QString();
    for (const ResourceString& s : module.strings)
        if (s.id == id)
            return QString::fromUtf8(s.source).left(bufferSize - 1);
    return QString();
}
