/*
 * Keeps books as a tree and turns that tree into paper books. Entries and parts are prepended as
 * they come and reversed when processed. set_parent links a part's paper to the enclosing one when
 * the part is added; later process scales the paper, makes a Paper_book and either recurses
 * through process_bookparts or renders the entries through process_score. New smobs are protected
 * until unprotect_self, so they are stored where the collector finds them before that call.
 */
#include "book.hh"
#include "request-limits.hh"

#include "book-scm.hh"
#include "input.hh"
#include "music-output.hh"
#include "output-def.hh"
#include "page-marker.hh"
#include "paper-book.hh"
#include "paper-score.hh"
#include "performance.hh"
#include "score.hh"
#include "vo-module.hh"
#include "vora-imports.hh"

char const *const Book::type_p_name_ = "vo:book?";

Book::Book ()
{
  smobify_self ();
  input_location_ = Input ().smobbed_copy ();
}

Book::Book (Book const &src) : Smob<Book> (src)
{
  // The fields start from their defaults, not from src, so a collection during the copying marks
  // valid values.
  smobify_self ();
  if (src.paper_)
    {
      paper_ = src.paper_->clone ();
      paper_->unprotect_self ();
    }
  input_location_ = (src.origin () ? *src.origin () : Input ()).smobbed_copy ();
  // A copy always gets a module, empty when src has no header; the loop over the parts takes it
  // away again from parts that had none.
  header_ = vo_make_module (false);
  if (Book_scm::is_module (src.header_))
    vo_module_copy (header_, src.header_);

  // Built into the marked fields, newest last, then turned round.
  for (SCM s = src.scores_; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM entry = scm_car (s);
      if (Score *score = unsmob<Score> (entry))
        entry = score->clone ()->self_cell ();
      else if (Page_marker *marker = unsmob<Page_marker> (entry))
        entry = marker->clone ()->self_cell ();
      else
        {
          // Other entries, such as markup lists, are shared with src; not being clones, they have
          // no protection to release.
          scores_ = scm_cons (entry, scores_);
          continue;
        }
      scores_ = scm_cons (entry, scores_);
      unprotect_smob (entry);
    }
  scores_ = scm_reverse_x (scores_, SCM_EOL);
  // A part without a header stays without one, so that it still reads
  // the enclosing header.
  for (SCM p = src.bookparts_; scm_is_pair (p); p = scm_cdr (p))
    if (Book *part = unsmob<Book> (scm_car (p)))
      {
        Book *copy = part->clone ();
        if (!Book_scm::is_module (part->header_))
          copy->header_ = SCM_EOL;
        bookparts_ = scm_cons (copy->self_cell (), bookparts_);
        copy->unprotect_self ();
      }
  bookparts_ = scm_reverse_x (bookparts_, SCM_EOL);
}

Book::~Book () = default;

SCM
Book::mark_smob () const
{
  if (paper_)
    scm_gc_mark (paper_->self_cell ());
  scm_gc_mark (scores_);
  scm_gc_mark (bookparts_);
  scm_gc_mark (input_location_);
  return header_;
}

Input *
Book::origin () const
{
  return unsmob<Input> (input_location_);
}

void
Book::add_bookpart (SCM part)
{
  // Loose entries become a part first to keep their place: s1, part P, then s2 come out in that
  // order.
  add_scores_to_bookpart ();
  unsmob<Book> (part)->set_parent (this);
  bookparts_ = scm_cons (part, bookparts_);
}

void
Book::set_parent (Book *enclosing)
{
  // The link to the enclosing paper is stored in the part's own paper, so one must exist, if only
  // an empty one.
  if (!paper_)
    {
      paper_ = new Output_def;
      paper_->unprotect_self ();
    }
  // One definition given to two books: a copy keeps the chain from
  // looping.
  for (Output_def *p = enclosing->paper_; p; p = p->parent_)
    if (p == paper_)
      {
        // If A is the parent of B, B is the enclosing paper and this paper is A, linking them
        // would give A, B, A and so on; a clone A' gives A', B, A.
        paper_ = paper_->clone ();
        paper_->unprotect_self ();
        break;
      }
  paper_->parent_ = enclosing->paper_;

  // A part without a header of its own reads the enclosing one through
  // its paper book's parent; one with a header gets a snapshot of the
  // enclosing fields under its own.
  if (Book_scm::is_module (enclosing->header_) && Book_scm::is_module (header_))
    {
      SCM header = vo_make_module (false);
      // The second copy overrides the first: title X and composer C outside, title Y here, give
      // title Y and composer C. Neither original module changes.
      vo_module_copy (header, enclosing->header_);
      vo_module_copy (header, header_);
      header_ = header;
    }
}

void
Book::add_scores_to_bookpart ()
{
  if (!scm_is_pair (scores_))
    return;
  Book *part = new Book;
  part->set_parent (this);
  part->scores_ = scores_;
  bookparts_ = scm_cons (part->self_cell (), bookparts_);
  part->unprotect_self ();
  // Emptied so that the entries are not moved twice; process_bookparts calls this again.
  scores_ = SCM_EOL;
}

bool
Book::error_found () const
{
  for (SCM s = scores_; scm_is_pair (s); s = scm_cdr (s))
    if (Score *score = unsmob<Score> (scm_car (s)))
      if (score->error_found_)
        return true;
  for (SCM p = bookparts_; scm_is_pair (p); p = scm_cdr (p))
    if (Book *part = unsmob<Book> (scm_car (p)))
      if (part->error_found ())
        return true;
  return false;
}

bool
Book::contains (Book const *book) const
{
  if (book == this)
    return true;
  for (SCM p = bookparts_; scm_is_pair (p); p = scm_cdr (p))
    if (Book *part = unsmob<Book> (scm_car (p)))
      if (part->contains (book))
        return true;
  return false;
}

namespace
{
void
unprotect_on_unwind (SCM cell)
{
  unprotect_smob (cell);
}
} // namespace

Paper_book *
Book::process (Output_def *default_paper, Output_def *default_layout,
               Paper_book *parent)
{
  // Tested for the outermost book only, as error_found covers parts at any depth; one bad score
  // stops the whole book.
  if (!parent && error_found ())
    return nullptr;
  Output_def *paper = paper_ ? paper_ : default_paper;
  if (!paper)
    return nullptr;

  // Converted and scaled before the paper book exists, so that an error
  // here leaves nothing half-made.
  Output_def *scaled = scale_output_def (paper, output_scale (paper));
  Paper_book *paper_book = new Paper_book;
  paper_book->paper_ = scaled;
  if (parent)
    {
      paper_book->parent_ = parent;
      // Names the part does not bind are then looked up in the enclosing book's scaled paper, not
      // in the unscaled one.
      scaled->parent_ = parent->paper_;
    }
  paper_book->header_ = header_;
  scaled->unprotect_self ();

  scm_dynwind_begin (scm_t_dynwind_flags (0));
  // Without SCM_F_WIND_EXPLICITLY a normal scm_dynwind_end leaves the paper book protected;
  // process_body or process_bookparts releases it.
  scm_dynwind_unwind_handler_with_scm (unprotect_on_unwind,
                                       paper_book->self_cell (),
                                       scm_t_wind_flags (0));
  try
    {
      if (scm_is_pair (bookparts_))
        process_bookparts (paper_book, paper, default_layout);
      else
        {
          // A book with parts leaves this to the scaled paper of each part.
          scaled->normalize ();
          for (SCM s = scm_reverse (scores_); scm_is_pair (s);
               s = scm_cdr (s))
            process_score (s, paper_book, default_layout);
        }
    }
  catch (Request_ended const &)
    {
      // The handler runs for a throw only.
      scm_dynwind_end ();
      unprotect_on_unwind (paper_book->self_cell ());
      throw;
    }
  scm_dynwind_end ();
  return paper_book;
}

void
Book::process_bookparts (Paper_book *paper_book, Output_def *paper,
                         Output_def *default_layout)
{
  // process takes either the parts or the entries, so entries added after the last part would
  // otherwise be lost.
  add_scores_to_bookpart ();
  for (SCM p = scm_reverse (bookparts_); scm_is_pair (p); p = scm_cdr (p))
    if (Book *part = unsmob<Book> (scm_car (p)))
      if (Paper_book *child = part->process (paper, default_layout, paper_book))
        {
          paper_book->add_bookpart (child->self_cell ());
          child->unprotect_self ();
        }
  paper_book->bookparts_ = scm_reverse_x (paper_book->bookparts_, SCM_EOL);
}

void
Book::process_score (SCM entry_cell, Paper_book *paper_book,
                     Output_def *default_layout)
{
  SCM entry = scm_car (entry_cell);
  if (Score *score = unsmob<Score> (entry))
    {
      SCM header = score->get_header ();
      for (SCM s = score->book_rendering (paper_book->paper_, default_layout);
           scm_is_pair (s); s = scm_cdr (s))
        {
          SCM output = scm_car (s);
          if (Performance *perf = unsmob<Performance> (output))
            {
              if (perf->start_moment_.main_part_.is_infinity ())
                continue;
              paper_book->add_performance (output);
              SCM book_header = paper_book->header ();
              if (Book_scm::is_module (book_header))
                perf->push_header (book_header);
              if (Book_scm::is_module (header))
                perf->push_header (header);
            }
          else if (unsmob<Paper_score> (output))
            {
              // Repeated for each Paper_score, so two of them give header, score, header, score.
              if (Book_scm::is_module (header))
                paper_book->add_score (header);
              paper_book->add_score (output);
            }
        }
    }
  else if (Book_scm::is_markup_list (entry) || unsmob<Page_marker> (entry))
    paper_book->add_score (entry);
}
