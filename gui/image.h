// A picture box: an encoded picture from the resources, stretched to fill the box with smoothing.
#pragma once

#include "gui/control.h"
#include "gui/gdi.h"

class TImage : public TControl {
public:
  struct Settings {
    int pictureId;  // an RCDATA resource
  };

  void Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings);

protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  // Decodes the picture at the box's present size; the box's size only changes with the density scaling.
  void Render();

  int pictureId_ = 0;
  BitmapHandle rendered_;
  SIZE renderedSize_{};
};
