#pragma once
// Help mode's page: the button whose help is shown and how far its text is
// scrolled. Line 1 shows "Help:" and the button's name, line 2 a 55-character
// window of its help text with scroll marks on line 1 at offsets 53 (0x7F, scrolled)
// and 54 (0x7E, more follows).

class MackieOutputState;

class MackieHelpPage {
 public:
  // Shows the note's help from its start (under the LCD lock).
  void Show(int note, MackieOutputState& output);
  // Moves the window within the text and redraws line 2.
  void Scroll(int steps, MackieOutputState& output);
  void Clear() noexcept { note_ = -1; }

  int Note() const noexcept { return note_; }
  int Offset() const noexcept { return offset_; }
  int Limit() const noexcept { return limit_; }

 private:
  void DrawText(MackieOutputState& output) const;

  int note_ = -1;
  int offset_ = 0;
  int limit_ = 0;
};
