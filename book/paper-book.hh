#ifndef PAPER_BOOK_HH
#define PAPER_BOOK_HH

#include "smobs.hh"
#include "stencil.hh"

class Output_def;

// What processing one book, or one book part, for paper produces.
class Paper_book : public Smob<Paper_book>
{
public:
  static char const *const type_p_name_;
  SCM mark_smob () const;

  Paper_book ();
  Paper_book (Paper_book const &) = delete;
  Paper_book &operator= (Paper_book const &) = delete;
  virtual ~Paper_book ();

  // Each puts the value in front of its list.
  void add_score (SCM entry) { scores_ = scm_cons (entry, scores_); }
  void add_bookpart (SCM paper_book)
  {
    bookparts_ = scm_cons (paper_book, bookparts_);
  }
  void add_performance (SCM performance)
  {
    performances_ = scm_cons (performance, performances_);
  }

  // The header that titles and MIDI files read: header_, or for a part
  // without one the enclosing paper book's header.
  SCM header () const;
  // The outermost definition of the paper's parent chain.
  Output_def *top_paper () const;
  // A new list of the performances in the order they were added.
  SCM performances () const;

  Stencil book_title ();
  Stencil score_title (SCM header);
  // The score's title as a paper system, protected for the caller, or #f.
  SCM get_score_title (SCM header);
  // The book's system specifications in book order, made anew each time.
  SCM get_system_specs ();
  // The numbered paper systems and the pages, computed once.
  SCM systems ();
  SCM pages ();

  // Writes the MIDI files and the pages through the back end.
  void output (SCM output);
  // The same with systems and no pages.
  void classic_output (SCM output);
  // Returns the number of pages made.
  long output_aux (SCM output, bool is_last, long *first_page_number,
                   long *first_performance_number);
  SCM classic_output_aux (SCM output, long *first_performance_number);

  SCM systems_ = SCM_BOOL_F;
  SCM pages_ = SCM_BOOL_F;
  SCM performances_ = SCM_EOL;
  SCM header_ = SCM_EOL;
  SCM header_0_ = SCM_EOL;
  // Newest first: header modules, paper scores, markup lists, markers.
  SCM scores_ = SCM_EOL;
  SCM bookparts_ = SCM_EOL;
  Paper_book *parent_ = nullptr;
  Output_def *paper_ = nullptr;
};

// Sets the property SYMBOL to PERMISSION on a system specification.
void set_page_permission (SCM spec, SCM symbol, SCM permission);
// The page break that HEADER's breakbefore asks for before SPEC.
void set_system_penalty (SCM spec, SCM header);
// Appends LABELS to the labels of a system specification.
void set_labels (SCM spec, SCM labels);
// The header fields that back ends dump, as symbols.
SCM dump_fields ();

#endif // PAPER_BOOK_HH
