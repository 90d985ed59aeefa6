#version 300 es
// Scenery sprites (plants and temples) on the terrain and the hill layers: the same distance fog
// as the hills, so a temple fades with the layer it stands on.
// Engine inputs: attribute 0 position, 1 colour, 2 texture coordinate; u_MVPMatrix and
// u_MVMatrix from the program state; u_texture on unit 0.
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_texCoord;

uniform mat4 u_MVPMatrix;
uniform mat4 u_MVMatrix;

out vec4 v_color;
out vec2 v_texCoord;
out float v_fog;

const float fogNear = 16.0;
const float fogFar = 70.0;

void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
    float depth = -(u_MVMatrix * a_position).z;
    v_fog = clamp((depth - fogNear) / (fogFar - fogNear), 0.0, 1.0);
}
