#pragma once
// A function of a 3D window handed to its surface: the function's domain and sample counts
// become the surface's sampling scales, the surface looks up the z axis, colours its nodes by
// their ambient and diffuse colour and is rebuilt at the next render. A data surface first
// evaluates its function to the table it draws.
namespace jorvane {

class CFcomposite;
class TGLExtHeightField;
class TGLParamHeightField;
class TGLDataHeightField;

// Nothing happens without a surface or a function.
void SetupExtHeightField(TGLExtHeightField *surface, CFcomposite *f, int tag);
// The function's u and v domains become its 3D domain (through its setters); a domain without
// extent along u or v shows the surface as a wire frame only.
void SetupParamHeightField(TGLParamHeightField *surface, CFcomposite *f, int tag);
// The table is handed to the surface even when it cannot be drawn; then, while `proceed` is
// true, the user is asked whether to go on (dialog 28), and any answer but Yes clears it.
void SetupDataHeightField(TGLDataHeightField *surface, CFcomposite *f, int tag, bool &proceed);

} // namespace jorvane
