#version 300 es
// Terrain and background hill strips (position and texture repeat per vertex). The strips fade
// into the haze of the sky with their distance from the eye, so the far hills sit back.
// Engine inputs: attribute 0 position, 2 texture coordinate; u_MVPMatrix (model-view-projection)
// and u_MVMatrix (model-view) from the program state; u_texture on unit 0.
layout(location = 0) in vec4 a_position;
layout(location = 2) in vec2 a_texCoord;

uniform mat4 u_MVPMatrix;
uniform mat4 u_MVMatrix;

out vec2 v_texCoord;
out float v_fog;

// Eye distances: the terrain is about 15 away, the near hills 35, the far hills 45.
const float fogNear = 16.0;
const float fogFar = 70.0;

void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    float depth = -(u_MVMatrix * a_position).z;
    v_fog = clamp((depth - fogNear) / (fogFar - fogNear), 0.0, 1.0);
}
