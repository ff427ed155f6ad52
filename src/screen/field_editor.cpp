#include "screen/field_editor.h"

namespace tellara {

void EditFields() {}
void SnapshotFormValues() {}
void FormValuesChanged() {}
void StashFormValues() {}
void RestoreFormValues() {}
void ShowEditKeysHint() {}
void ShowEditKeysBox() {}
bool FieldAccepts(int, unsigned char) {
  return true;
}
void SetFormField(int i, const std::string& value, int row, int col, int width, int type) {
  formValue[i] = value;
  formRow[i] = row;
  formCol[i] = col;
  formWidth[i] = width;
  formType[i] = type;
}
void ResetFieldEditorState() {}

}  // namespace tellara
