#pragma once
// The elastic container every window lays its controls out on. Window code
// places each control at its designed rectangle in twips (15 to a pixel),
// measured at the window's designed size; the container keeps those
// rectangles and scales positions, sizes and fonts with its own size.
//
//   C1Elastic1.SetDesignSize(6375, 3435);
//   C1Elastic1.Place(&Command1, 4920, 240, 1215, 375);
//   C1Elastic1.Place(&C1Elastic2, 240, 120, 3840, 555, 14);   // a title band at 14 points
//
// A label draws its text from the top of its box, unless the window aligned
// it otherwise. A caption (label, check box, option) on one line whose text
// in this platform's font is wider than its box grows to its text instead of
// showing it cut, into the free room beside it; where that room is too
// narrow the text is fitted to it (FitText), so that it never runs over the
// control next to it. The caption's line is as high as its text, and a
// neighbour counts only where it shows on that line (a label without a box
// of its own where its text is): one standing within the caption's box
// stops the text short of it, one beyond it leaves the text at least its
// box, so a text that fits its box at the letters the container gives it
// keeps them. A label that wraps keeps its width and its letters'
// full width. A button's caption wider than the button is fitted to it.
// A label's text taller than its box (its lines wrapped at a larger font, or
// a control standing over the foot of the box) takes the free room below,
// then above it; where that is not enough, its letters are made smaller
// until it fits. Other controls count where they stand, and only while shown.
// Every layout starts again from what each control is given (its designed
// box, or where the window moved it, and its letters), never from what an
// earlier fit left, so a window at one size and font always draws alike.
//
// Controls without a size of their own take the window font: the setting
// Valores/NLetra (default "Arial") at Valores/TLetra points (default 9),
// both at the designed size. A control given a font of its own (a bold
// label, a grid in "Arial Narrow") keeps its face and weight and scales
// like the others. So does a nested container given a font of its own
// (SetWindowFont: a title band in "Arial" 14, a panel a point smaller);
// one never given a font takes its container's face and size.

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/window.h"

class QComboBox;

namespace elastic {

using window::kTwipsPerPixel;

// How a text is fitted to a room too narrow for it (a caption beside its
// neighbours, a button's caption, a date beside its arrow): its letters are
// condensed, down to 70 % of their width, and where that is not enough made
// smaller, down to 6 points (or the size they have, when less). The room is
// the width for the text itself, in pixels; a height, when given, is what
// its line may take. font gives the meant size; its stretch is not used.
struct TextFit {
    int stretch = 100;  // percent of the letters' width
    double size = 0;    // points
};
TextFit FitText(const QFont& font, const QString& text, int width, int height = 0);

// A control the window shows only for a moment over the others (an open
// list, a pop-up button): the texts around it are laid out as if it were
// not there, so they keep their letters while it shows.
void SetPassing(QWidget* w, bool passing = true);
bool IsPassing(const QWidget* w);
// A control that shows the user's own data (a reminder's text): its box
// cuts the text in width, which is never fitted nor grown wider; its line
// is whole in height.
void SetUserText(QWidget* w, bool user = true);
bool IsUserText(const QWidget* w);
// A text box whose width is the program's own: its text shows whole at any
// window font, its letters fitted to the box where they are wider.
void SetHoldsText(QWidget* w, bool holds = true);
bool HoldsText(const QWidget* w);

// The word a closed list shows is condensed to fit its field, never made
// smaller: one wider still is cut at its end. A list its window places
// itself, on no container, has its word fitted so from now on.
void FitListWord(QComboBox* c);

class Elastic : public QWidget {
    Q_OBJECT
public:
    explicit Elastic(QWidget* parent = nullptr);

    // The designed size in twips; the container takes that size now.
    void SetDesignSize(int widthTwips, int heightTwips);
    QSize DesignSize() const { return design_; }

    // Puts child on the container (again, when placed before) at its designed
    // rectangle. fontSize 0 follows the window font; any other size is the
    // control's own, at the designed size.
    void Place(QWidget* child, int left, int top, int width, int height, double fontSize = 0);
    // The designed rectangle of a placed control (twips); null when not placed.
    QRect Designed(const QWidget* child) const;
    // The font size it was placed with (0: the window font's).
    double DesignedFontSize(const QWidget* child) const;
    // The letters a placed control was designed in, at the designed size:
    // its own face and size where it has them, else the windows' designed
    // "Arial" at 9 points.
    QFont DesignedFont(const QWidget* child) const;
    // Gives a placed control (or nested container) a face of its own, and a
    // size at the designed size (0: the one it was placed with), that it
    // keeps, scaled, whatever window font the container is given later.
    void SetControlFont(QWidget* child, const QString& face, double size = 0);
    // The control's rectangle now, in twips at the current scale; setting it
    // moves the designed rectangle so that the control stays there.
    QRect Current(const QWidget* child) const;
    void SetCurrent(QWidget* child, const QRect& twips);

    // The window font at the designed size. Nested in another container, it
    // keeps this face and size, whatever font that container is given.
    void SetWindowFont(const QString& name, double size);
    // Takes the window font from the settings (Valores/NLetra, Valores/TLetra).
    void ApplyWindowFont();
    // Takes only the window font's size from the settings: the face stays
    // the one the window was designed in.
    void ApplyWindowFontSize(const QString& designedFace = QStringLiteral("Arial"));
    static QString WindowFontName();
    static double WindowFontSize();
    QString FontName() const { return fontName_; }
    double FontSize() const { return fontSize_; }

    // Text drawn centred on the container (the title bands).
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }

    double ScaleX() const;
    double ScaleY() const;
    // Fonts grow with the smaller of the two scales, so that texts still fit.
    double FontScale() const;

    // Lays every control out again at the current scale.
    void Relayout();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // A font the window sets on the container itself is its window font
    // from then on, as SetWindowFont.
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct Item {
        QPointer<QWidget> widget;
        QRect design;
        double fontSize;
        // A face and a size (at the designed scale; 0: the window font's)
        // the window gave the control of its own, kept while the container
        // scales it; and the face and size the container last set on it.
        QString face;
        double ownSize = 0;
        QString applied;
        double appliedSize = 0;
        // What the one-line fit of a caption last set: the stretch of its
        // letters (0: none) and its rectangle.
        int stretched = 0;
        QRect fitted;
        // The point size the fit to its box made smaller (0: none), and the
        // size it made it.
        double shrunkFrom = 0;
        double shrunkTo = 0;
        // The rectangle the container last gave it: one it stands elsewhere
        // from was moved by the window.
        QRect laid = {};
        // Where the window moved it (null: not moved), kept until the
        // container takes another size or font.
        QRect moved = {};
        // The face given by SetControlFont (empty: none), which no window
        // font replaces.
        QString keptFace = {};
    };
    Item* find(const QWidget* w);
    const Item* find(const QWidget* w) const;
    void layOut(Item& it);
    // Places it at its designed rectangle (or, keepMoved, where the window
    // moved it) in the letters given it, as no fit has changed them.
    void give(Item& it, bool keepMoved);
    // Gives every control its place and letters, then fits each in turn.
    void layOutAll(bool keepMoved);
    void fitCaption(Item& it);
    void unfitCaption(Item& it, int stretch = 100);
    void fitButton(Item& it);
    void fitCombo(Item& it);
    void fitBox(Item& it);
    // most: the largest size it may take (0: its meant size); smaller:
    // whether its letters may be made smaller where the room is too low.
    void fitHeight(Item& it, double most = 0, bool smaller = true);
    TextFit wordFit(const Item& it) const;
    void shrinkTo(Item& it, double size);
    void setStretch(Item& it, int stretch);
    bool counts(const Item& o) const;
    QRect shown(const Item& o) const;
    // Where a control stands now, in pixels: its designed rectangle at the
    // current scale, or where the window moved it.
    QRect standing(const Item& it) const;
    QRect scaled(const QRect& designed) const;
    // The font its container hands on: the face and size it was given of
    // its own win.
    void takeFont(const QString& name, double size);

    std::vector<Item> items_;
    QSize design_;
    QString fontName_;
    double fontSize_ = 9;
    // The font given by SetWindowFont (empty, 0: none).
    QString ownFace_;
    double ownSize_ = 0;
    // Set while Relayout sets the container's own font; the font scale it
    // set it at.
    bool relaying_ = false;
    double laidScale_ = 1;
    QString caption_;
};

}  // namespace elastic
