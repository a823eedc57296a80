// The application object: the program's title and icon, the windows it owns, the guarded message loop and the
// error box that every failure ends in.
#pragma once

#include "base/handles.h"
#include "gui/form.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class TApplication : public FormHost {
public:
  // The error box becomes the handler of the error boundary, so that failures can be shown from here on; then
  // the title from the executable's file name and the icon from the resource "MAINICON".
  void Initialize();

  // Allocates a window, points the caller's reference at it before it is built, then builds it; the
  // application keeps it until the program ends. The first window made becomes the main window.
  template <typename FormClass>
  void CreateForm(FormClass*& reference) {
    auto form = std::make_unique<FormClass>();
    reference = form.get();
    forms_.push_back(std::move(form));
    if (!mainForm_) mainForm_ = reference;
    reference->Create(*this);
  }

  // Shows the main window and serves messages until Terminate.
  void Run();
  // Ends the loop after the pass that is running.
  void Terminate() override { terminated_ = true; }
  bool Terminated() const override { return terminated_; }

  // Waits for the next message and serves it; modal windows run their own loops with this.
  void ServeNextMessage() override;

  // The error box for a failure's message: OK, Escape and closing go on, Abort ends the program with exit code 0,
  // and a failure while a box is open ends it at once with exit code 0.
  void HandleException(const std::string& message);

  HICON Icon() const override { return icon_.get(); }
  HICON SmallIcon() const override { return smallIcon_.get(); }
  TForm* MainForm() const override { return mainForm_; }

  // Destroys the windows, the main one last; the destructor does it too, but COM must still be up for the
  // rich edit's pictures when they go, so the main routine calls this before it ends COM.
  void DestroyForms();

  ~TApplication();

private:
  // Serves one message: the keyboard rules of its top-level window first (Tab, Enter, mnemonics).
  void Dispatch(MSG& message);

  std::string title_;
  IconHandle icon_;
  IconHandle smallIcon_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool showingError_ = false;
};

extern TApplication Application;

// The program's start-up order and its end: the application object, the windows made by `createForms` in their
// order, the message loop. Returns the process's exit code: 0 after the main window has closed; 217 when start-up
// fails outside a window's creation handler, after the failure has been shown in the error box.
int RunApplication(void (*createForms)());
