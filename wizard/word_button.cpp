// The "MS Word" button: hands the header block and the report to the word
// processor.
#include "main_form.h"

namespace korvel {

void TfMainForm::bbWordClick() {}

} // namespace korvel
