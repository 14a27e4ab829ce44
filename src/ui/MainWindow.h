#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/AppState.h"
#include "core/Host.h"
#include "platform/EventPump.h"
#include "scheduler/RecordRunners.h"
#include "ui/presenters/ErrorLine.h"
#include "ui/presenters/MainWindowPresenter.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvaret {

class EventListModel;
class EventListView;
class InputRefusal;
class MainMenuActions;
class MainWindowSurface;
class ToolbarButton;

// What the main window is built from. Everything referenced must outlive it.
struct MainWindowWiring {
    AppState& state;
    Host& host;
    EventPump& pump;
    ScheduleTextSource scheduleText;
    RecordRunners& runners;
    ExitWriters exitWriters;
    // The other windows it opens; an empty one leaves its command disabled.
    MainWindowDialogs dialogs;
    // The password window, modal; true when the right password was entered.
    // Empty: there is none, and every request for a password is refused.
    std::function<bool()> passwordWindow;
    // The status line's pop-up over the termination queue.
    std::function<int()> queueEntriesInUse;
    std::function<void()> viewEventQueue;
    std::function<void()> clearEventQueue;
    // The record editors, modal, over AppState::editBuffer: the properties
    // dialog of a record kind and the time editor under its caption. While
    // they are empty, their commands are disabled.
    std::function<void(RecordKind)> propertiesEditor;
    std::function<void(std::string_view caption)> timeEditor;
};

// The main window: the toolbar images, the three command buttons,
// the file name and clock boxes, the event list, the status line, the help
// line and the red error line below it, with the menu bar
// and the record pop-up. Every rule is the MainWindowPresenter's; the window
// lays the widgets out as drawn (in twips), forwards what the user does and
// shows what it is told. It has a fixed size, and its title bar's Close does
// nothing: Exit and a Task's "Exit Zelvaret" end the program.
class MainWindow : public QMainWindow, public ListCommandWindows, public ProtectedWindow {
    Q_OBJECT
  public:
    explicit MainWindow(MainWindowWiring wiring, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindowPresenter& presenter() { return *presenter_; }

    // The load steps that belong to the window: the list is built with its
    // first row selected, the window is centred, the Options menu's checks,
    // the file name and the stored error are shown, and "StopHelp" hides the
    // help box and the error line.
    void load();

    void setFileName(std::string_view name);
    void setStatusLine(std::string_view text);
    void setClockText(std::string_view text);
    // Shows the text followed by the standing suffix; an empty text clears it.
    void showErrorLine(std::string_view text);
    void showHelp(std::string_view text);
    // Hides or shows the help box and the error line; hidden, the list area
    // grows by the extra height.
    void setHelpVisible(bool visible);

    QString fileNameText() const;
    QString statusLineText() const;
    QString clockText() const;
    QString errorLineText() const;
    QString helpText() const;

    // The widgets, for the tests and the screenshots.
    EventListView* list() const { return list_; }
    ToolbarButton* toolbarButton(int image) const;
    QPushButton* commandButton(int index) const;
    MainMenuActions* menus() const { return menus_; }
    QLineEdit* nameEdit() const { return nameEdit_; }
    QLabel* statusLine() const { return statusLine_; }
    QLabel* errorLine() const { return errorLine_; }
    QMenu* statusPopup() const { return statusPopup_; }
    // True while a run refuses the user's input (the window is not disabled).
    bool refusingInput() const;

    // The window is taken down for good (its timer stops elsewhere); the
    // program's lifetime follows windowUnloaded.
    void unload();
    bool unloaded() const { return unloaded_; }

    // Enables and disables every command's elements from the restrictions and
    // from which windows exist.
    void refreshControls();

    // ListCommandWindows
    void openPropertiesEditor(RecordKind kind) override;
    void openTimeEditor(std::string_view caption) override;
    void setMainWindowEnabled(bool enabled) override;
    // ProtectedWindow
    void applyControlStates(const ControlStates& states) override;
    void setWindowHidden(bool hidden) override;
    void minimiseWindow() override;
    void restoreWindow() override;
    bool runPasswordWindow() override;

  signals:
    void windowUnloaded();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildWidgets();
    void wireList();
    void wireMenus();
    void layoutForHelp();
    void setHelpText(const QString& text);
    void layoutHelpLines();
    void registerHelp(QWidget* widget, HelpTarget target);
    void setErrorLineText(std::string_view lineText);
    bool commandEnabled(std::optional<Control> control, MenuCommand command) const;
    bool editorsWired() const;
    void perform(MenuCommand command);
    void popupChosen(MenuCommand command);
    void listChanged(const ListChange& change);
    void columnActivated(ListColumn column);
    void showRecordPopup(QPoint globalPosition);
    void showStatusPopup(QPoint globalPosition);
    void beginNameEdit(int position, const std::string& text);
    void endNameEdit();
    void firstActivation();

    MainWindowWiring wiring_;
    std::unique_ptr<MainWindowPresenter> presenter_;
    MainWindowSurface* surface_ = nullptr;
    InputRefusal* inputRefusal_ = nullptr;
    EventListModel* model_ = nullptr;
    EventListView* list_ = nullptr;
    MainMenuActions* menus_ = nullptr;
    std::array<ToolbarButton*, 6> toolbar_{};
    std::array<QPushButton*, 3> buttons_{};
    QLabel* fileNameBox_ = nullptr;
    QLabel* clockBox_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QLabel* helpLine_ = nullptr;
    QLabel* errorLine_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QMenu* statusPopup_ = nullptr;
    QAction* viewQueueAction_ = nullptr;
    QAction* clearQueueAction_ = nullptr;
    std::map<QObject*, HelpTarget> helpTargets_;
    QString errorText_;
    QString helpText_;
    int extraHeight_ = 0;
    bool unloaded_ = false;
    bool wasMinimised_ = false;
    bool startFocusPlaced_ = false;
};

}  // namespace zelvaret
