#version 300 es
// Sprite colour (texture times the node's colour and opacity), fogged like the hills.
precision mediump float;

in vec4 v_color;
in vec2 v_texCoord;
in float v_fog;

uniform sampler2D u_texture;

out vec4 fragColor;

const vec3 fogColor = vec3(0.86, 0.93, 0.89);
const float fogMax = 0.8;

void main() {
    vec4 colour = texture(u_texture, v_texCoord) * v_color;
    colour.rgb = mix(colour.rgb, fogColor, v_fog * fogMax);
    fragColor = colour;
}
