// A picture box: an encoded picture from the resources, stretched to fill the box with smoothing.
#pragma once

#include "app/control.h"
#include "app/gdi.h"

class TImage : public TControl {
public:
  explicit TImage(int pictureId) : pictureId_(pictureId) {}

  void Create(TForm& form, int id, const ControlSettings& settings) override;

protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  // Decodes the picture at the box's present size; the box's size only changes with the density scaling.
  void Render();

  int pictureId_;
  Bitmap rendered_;
  SIZE renderedSize_{};
};
