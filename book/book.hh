#ifndef BOOK_HH
#define BOOK_HH

#include "smobs.hh"

class Input;
class Output_def;
class Paper_book;

// The form of a \book or \bookpart block: a header, a paper, the entries
// (scores, markup lists, page markers) and the book parts.
class Book : public Smob<Book>
{
public:
  static char const *const type_p_name_;
  SCM mark_smob () const;

  Book ();
  Book (Book const &);
  Book &operator= (Book const &) = delete;
  virtual ~Book ();
  virtual char const *class_name () const { return "Book"; }
  virtual Book *clone () const { return new Book (*this); }

  Input *origin () const;
  // Prepends ENTRY, unchecked.
  void add_score (SCM entry) { scores_ = scm_cons (entry, scores_); }
  // PART must be a book.
  void add_bookpart (SCM part);
  // Makes this book a part of ENCLOSING: links the papers, merges the
  // headers.
  void set_parent (Book *enclosing);
  // Moves the loose entries into a new book part.
  void add_scores_to_bookpart ();
  bool error_found () const;
  // Whether BOOK is this book or one of its parts at any depth.
  bool contains (Book const *book) const;

  // The paper book of this book, protected for the caller; null when the
  // book has errors or no paper.
  Paper_book *process (Output_def *default_paper, Output_def *default_layout,
                       Paper_book *parent = nullptr);
  void process_bookparts (Paper_book *paper_book, Output_def *paper,
                          Output_def *default_layout);
  void process_score (SCM entry_cell, Paper_book *paper_book,
                      Output_def *default_layout);

  SCM header_ = SCM_EOL;
  Output_def *paper_ = nullptr;
  // Newest first.
  SCM scores_ = SCM_EOL;
  SCM bookparts_ = SCM_EOL;

private:
  SCM input_location_ = SCM_EOL;
};

#endif // BOOK_HH
