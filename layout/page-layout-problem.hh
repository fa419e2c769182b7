/*
 * Declares the class that spaces a page vertically: it keeps elements, springs, a vector for the
 * solution and one force. An instance is built from a paper book, a page and its systems, and is
 * then asked for a solution, either with a ragged flag or at a force the caller fixes. The static
 * functions have no instance to read, so the spacing specs, footnotes and skylines can be handled
 * from their arguments without laying out a page.
 */
#ifndef PAGE_LAYOUT_PROBLEM_HH
#define PAGE_LAYOUT_PROBLEM_HH

#include "grob.hh"
#include "skyline.hh"
#include "spring.hh"
#include "stencil.hh"

#include <vector>

// The header uses these four types only through pointers, so declaring them is enough. Code that
// touches their members needs their own headers.
class Output_def;
class Paper_book;
class Prob;
class System;

// The vertical layout of one page, or of the staves of one system, as a
// chain of springs from the top of the printable area to its bottom.
class Page_layout_problem
{
public:
  Page_layout_problem (Paper_book *pb, SCM page, SCM systems);

  SCM solution (bool ragged);
  SCM fixed_force_solution (double force);
  // This only stores the height. The force and solution already held stay as they were, so a
  // change made after solving doesn't show in them.
  void set_header_height (double h) { header_height_ = h; }
  void set_footer_height (double h) { footer_height_ = h; }
  double force () const { return force_; }

  // Spacing specs.
  static bool read_spacing_spec (SCM spec, double *dest, SCM sym);
  static void alter_spring_from_spacing_spec (SCM spec, Spring *spring);
  static SCM get_spacing_spec (Grob *before, Grob *after, bool pure,
                               vsize start, vsize end);
  static double get_fixed_spacing (Grob *before, Grob *after,
                                   int spaceable_index, bool pure,
                                   vsize start, vsize end);
  // Whether G takes part in staff spacing: its staff-affinity is no number.
  static bool is_spaceable (Grob *g);
  static void mark_as_spaceable (Grob *g);

  // Footnotes.
  static std::vector<Grob *> get_footnote_grobs (SCM lines);
  static vsize get_footnote_count (SCM lines);
  static void add_footnotes_to_lines (SCM lines, vsize counter,
                                      Paper_book *pb);
  static SCM get_footnotes_from_lines (SCM lines);
  static Stencil add_footnotes_to_footer (SCM footnotes, Stencil foot,
                                          Paper_book *pb);
  static Stencil get_footnote_separator_stencil (Output_def *paper);

  static SCM get_details (Grob *g);
  static std::vector<Grob *>
  filter_dead_elements (std::vector<Grob *> const &input);
  static void add_footnote_marks (System *sys,
                                  std::vector<Grob *> const &staves,
                                  std::vector<double> const &minimum_translations,
                                  Skyline *up, Skyline *down);
  static void build_system_skyline (std::vector<Grob *> const &staves,
                                    std::vector<double> const &minimum_translations,
                                    Skyline *up, Skyline *down);

  // A fresh Element has neither a Prob nor staves. Its pointers are plain ones that the struct
  // never deletes, and copying an Element copies the pointers, not the grobs.
  struct Element
  {
    Prob *prob = nullptr;
    std::vector<Grob *> staves;
    std::vector<double> min_offsets;
    double min_distance = 0;
    double padding = 0;
  };

protected:
  void append_system (System *sys, Spring const &spring, double indent,
                      double padding);
  void append_prob (Prob *prob, Spring const &spring, double padding);

  void solve_rod_spring_problem (bool ragged, double fixed_force);
  SCM find_system_offsets ();
  void distribute_loose_lines (std::vector<Grob *> const &loose_lines,
                               std::vector<double> const &min_distances,
                               double first_translation,
                               double last_translation);

  static SCM get_details (Element const &e);
  static Interval prob_extent (Prob *p);
  static Interval first_staff_extent (Element const &e);
  static Interval last_staff_extent (Element const &e);

  std::vector<Spring> springs_;
  std::vector<Element> elements_;
  std::vector<double> solution_;
  double force_ = 0;
  // Where messages about the paper's settings are located.
  Output_def *paper_ = nullptr;
  Skyline bottom_skyline_;
  double bottom_loose_baseline_ = 0;
  // These initialisers count unless a constructor replaces them, so a height or padding that
  // nobody sets is still a definite number: 100 for the page, 0 for header and footer.
  double page_height_ = 100;
  double header_height_ = 0;
  double footer_height_ = 0;
  double header_padding_ = 0;
  double footer_padding_ = 0;
  double in_note_padding_ = 0.5;
  int in_note_direction_ = 1;
};

#endif // PAGE_LAYOUT_PROBLEM_HH
